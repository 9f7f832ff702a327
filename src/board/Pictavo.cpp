#include "board/Pictavo.h"

#include <exception>
#include <string_view>

#include "board/BoardHints.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"
#include "protocol/DrawCommand.h"
#include "protocol/FontList.h"
#include "protocol/PaintMessage.h"

namespace {

struct CursorResource {
  std::u16string_view Name;
  std::int32_t Id;
};
// In the order they are loaded.
constexpr CursorResource ToolCursors[] = {{u"PICKER", Cursors::Picker},       {u"BUCKET", Cursors::Bucket},
                                          {u"RECTANGLE", Cursors::Rectangle}, {u"ELLIPSE", Cursors::Ellipse},
                                          {u"BRUSH", Cursors::Brush},         {u"LINE", Cursors::Line},
                                          {u"PENCIL", Cursors::Pencil},       {u"STAMP", Cursors::Stamp}};

// Runs one step of destruction; whatever it throws is reported, nothing escapes.
template <class F>
void DestroyStep(F&& f) {
  try {
    Guarded(u"TfmPictavo.FormDestroy()", f);
  } catch (const std::exception&) {
    ReportError(u"Unexpected failure", u"TfmPictavo.FormDestroy()");
  } catch (...) {
    ReportError(u"Unexpected failure", u"TfmPictavo.FormDestroy()");
  }
}

}  // namespace

std::int32_t WindowsColor(TColor32 c) {
  return static_cast<std::int32_t>((TColor32(BlueComponent(c)) << 16) | (TColor32(GreenComponent(c)) << 8) |
                                   RedComponent(c));
}

TfmPictavo::TfmPictavo(TdmCommonGraphics& graphics, BoardServices services)
    : TForm(u"fmPictavo"), graphics_(graphics), services_(std::move(services)) {
  ApplyDesign();
  Tools = MakeBoardTools(*this);
  FormCreate();
}

TfmPictavo::~TfmPictavo() {
  FormDestroy();
}

std::vector<TComponent*> TfmPictavo::Components() {
  return {&sPColors,         &sColorsPanel, &sPTools,       &sSBPen,          &sTBPenSize,
          &sSBRect,          &sSBEllipse,   &sSBLine,       &sSBText,         &sSBBorder,
          &sSBBorderAndFill, &sSBFill,      &sTBFontSize,   &sAlphaImageList, &sCBFontName,
          &sSBBold,          &sSBItalic,    &sSBUnderline,  &sSBSave,         &sSavePictureDialog,
          &sSBCopy,          &sSBClean,     &sScrollBox,    &sTBAlphaChanel,  &sSBBucket,
          &sSBPicker,        &sCSInticator, &sSplitter,     &sSkinProvider1,  &iDrawArea,
          &sSBBrushStyle,    &sSBPenColor,  &sSBBrushColor, &sColorDialog,    &aiColors,
          &sSBBrush,         &sSBStamp,     &sSBUndo,       &sSBRedo,         &UpdateTimer,
          &sSBStampImage,    &sHintManager1};
}

void TfmPictavo::FormCreate() {
  TextEditing = false;
  ChatWindow = 0;
  BoardKey.clear();
  BorderNone = true;
  CreateLayers();  // with a new history: UndoCount 0
  SwapSources = false;
  MaskBitmap = std::make_unique<TBitmap32>(iDrawArea.Width, iDrawArea.Height, clBlack32);
  BrushBitmap = std::make_unique<TMyBitmap32>();
  StampBitmap = std::make_unique<TMyBitmap32>();
  PenBitmap = std::make_unique<TMyBitmap32>();
  PenTexture = std::make_unique<TTexture>();
  BrushTexture = std::make_unique<TTexture>();
  SetBrush(*BrushBitmap, 0, true);
  SetStampImage(*StampBitmap, 0, true);
  SetPen(*PenBitmap, sTBPenSize.Position());
  SetPaintSource(true, 0, 0);
  SetPaintSource(false, 1, 0);
  DrawTimer = std::make_unique<TDrawTimer>(services_.Timers, [this] { DrawPreview(); });
  DrawKind = TDrawKind::Pencil;
  LastTool = TDrawKind::Pencil;
  Drawing = false;
  sCBFontName.Items.assign(FontNames().begin(), FontNames().end());
  sCBFontName.SetItemIndex(0);
  sPTools.Height = ToolBarHeight;
  sPColors.Height = ColorBarHeight;
  LayoutBars();
  AlignControls();
  if (services_.View != nullptr)
    for (const CursorResource& c : ToolCursors) services_.View->LoadCursor(c.Id, c.Name);
  if (services_.Timers != nullptr) {
    UpdateTimer.Timer = services_.Timers->CreateTimer(UpdateTimer.Interval, [this] { UpdateTimerTimer(); });
    UpdateTimer.Timer->SetEnabled(true);
  }
  Visible = false;
}

void TfmPictavo::FormClose() {
  if (closed_) return;
  closed_ = true;
  DestroyStep([&] {
    if (ChatWindow == 0 || services_.HostWindows == nullptr || !services_.HostWindows->IsWindow(ChatWindow)) return;
    std::int32_t width = 0, height = 0;
    if (GetHostPanelSize) GetHostPanelSize(width, height);
    // A failed size query answers 0 x 0: the chat text would vanish, so it keeps its place.
    if (width > 0 && height > 0) services_.HostWindows->MoveWindow(ChatWindow, {0, 0, width, height}, true);
  });
  if (savePreferences_) DestroyStep([&] { SavePreferences(); });
  // Received work still waiting goes with the board, and so do own operations behind it.
  receivedWork_.reset();
  DropAllWaitingOwn();
}

void TfmPictavo::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  FormClose();
  UpdateTimer.Timer.reset();
  MaskBitmap.reset();
  BrushBitmap.reset();
  StampBitmap.reset();
  PenBitmap.reset();
  BrushTexture.reset();
  PenTexture.reset();
  DrawTimer.reset();
}

void TfmPictavo::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  if (visible) OnShowForm();
}

void TfmPictavo::OnShowForm() {
  // A hidden board (a stranger's drawing never looked at) made only the layers it drew on.
  History->MakeLayers();
  FitToHostPanel();
  iDrawArea.SetBounds(0, 0, PictureWidth, PictureHeight);
  DrawToolMouseClick(nullptr);
  if (services_.View != nullptr) services_.View->ReapplySkin();
}

void TfmPictavo::CreateLayers() {
  iDrawArea.SetBounds(0, 0, PictureWidth, PictureHeight);
  // The picture never follows the window: the scroll box scrolls it.
  sScrollBox.HorzScrollBar.Range = iDrawArea.Width;
  sScrollBox.VertScrollBar.Range = iDrawArea.Height;
  iDrawArea.Layers.clear();
  iDrawArea.BeginUpdate();
  // The picture object stays; the history keeps a reference to it.
  iDrawArea.Picture.SetSize(iDrawArea.Width, iDrawArea.Height, clWhite32);
  History = std::make_unique<TPaintHistory>(iDrawArea.Picture, [this](bool isUndo) { SendUndoRedo(isUndo); });
  previewBitmap_.SetSize(iDrawArea.Width, iDrawArea.Height, clTransparent32);
  previewBitmap_.DrawMode = TDrawMode::dmBlend;
  const TRect location{0, 0, iDrawArea.Width, iDrawArea.Height};
  for (std::size_t i = 0; i < TPaintHistory::kLayerCount; ++i) {
    TPictureLayer& layer = iDrawArea.AddLayer(History->HistoryLayers()[i], location);
    layer.Extent = &History->HistoryTouched()[i];
    layer.Rows = &History->HistoryRows()[i];
  }
  iDrawArea.AddLayer(previewBitmap_, location).Extent = &previewDirty_.Dst;
  // The history layers change once an operation; the preview on every tick of a gesture.
  iDrawArea.KeepComposite(HistoryLayerCount);
  // What is brought up to date there for the merge, the next paint would have composed.
  History->SetShownPicture([this]() -> const TBitmap32* {
    static_assert(HistoryLayerCount == TPaintHistory::kLayerCount);
    for (std::size_t i = 0; i < TPaintHistory::kLayerCount; ++i)
      if (iDrawArea.Layer(std::int32_t(i)).Bitmap != &History->HistoryLayers()[i]) return nullptr;
    return iDrawArea.MadeComposite();
  });
  iDrawArea.EndUpdate();
  previewBitmap_.MasterAlpha = static_cast<std::uint8_t>(ToolAlpha());
}

TBitmap32 TfmPictavo::ComposedPicture() const {
  TBitmap32 shown(iDrawArea.Picture.Width(), iDrawArea.Picture.Height());
  iDrawArea.Compose(shown);
  return shown;
}

std::int32_t TfmPictavo::FigureStyle() const {
  if (sSBBorderAndFill.Down()) return 2;
  if (sSBBorder.Down()) return 1;
  return 0;
}

void TfmPictavo::SetBrush(TMyBitmap32& target, std::int32_t index, bool updateButton) {
  if (graphics_.SetBrush(target, index) && updateButton) sSBBrushStyle.SetImageIndex(index);
}

void TfmPictavo::SetPen(TMyBitmap32& target, std::int32_t size) {
  graphics_.SetPen(target, size);
}

void TfmPictavo::SetStampImage(TMyBitmap32& target, std::int32_t index, bool updateButton) {
  if (graphics_.SetStampImage(target, index) && updateButton) sSBStampImage.SetImageIndex(index);
}

TColor32 TfmPictavo::ToColor32(std::int32_t windowsColor) const {
  std::uint32_t c = static_cast<std::uint32_t>(windowsColor);
  if (windowsColor < 0) c = services_.SystemColor ? services_.SystemColor(windowsColor & 0xFF) : 0;
  return Color32(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16));
}

void TfmPictavo::SetPaintSource(bool isPrimary, std::int32_t textureIndex, std::int32_t color) {
  TTexture& source = isPrimary ? *PenTexture : *BrushTexture;
  TSpeedButton& button = isPrimary ? sSBPenColor : sSBBrushColor;
  if (textureIndex >= 0) {
    // An index past the texture list leaves the source, and so its button, as they were.
    if (textureIndex < static_cast<std::int32_t>(graphics_.lTextures.size())) {
      source.SetTextureIndex(textureIndex, graphics_.lTextures);
      button.Images = &graphics_.aiTextures;
      button.SetImageIndex(textureIndex);
    }
  } else {
    const TColor32 c = ToColor32(color);
    source.SetColor(c);
    const std::int32_t entry = isPrimary ? 1 : 0;
    DrawSwatch(entry, c);
    button.Images = &aiColors.List;
    button.SetImageIndex(-1);
    button.SetImageIndex(entry);
  }
  TextAttrOnChange(&sTBFontSize);
}

void TfmPictavo::DrawSwatch(std::int32_t entry, TColor32 color) {
  // A 24 x 24 rounded rectangle with 6 x 6 corner ellipses; the corners stay transparent.
  constexpr std::int32_t size = 24;
  TBitmap32 swatch(size, size, clTransparent32);
  for (std::int32_t y = 0; y < size; ++y)
    for (std::int32_t x = 0; x < size; ++x) {
      const double dx = 2.5 - std::min(x, size - 1 - x);
      const double dy = 2.5 - std::min(y, size - 1 - y);
      const bool corner = dx > 0 && dy > 0 && dx * dx + dy * dy > 9.0;
      if (!corner) swatch.Pixel(x, y) = color;
    }
  aiColors.List.Items[std::size_t(entry)] = std::move(swatch);
}

void TfmPictavo::SafeFocus(const TControl& control) {
  try {
    if (!control.CanFocus()) return;
    if (services_.View != nullptr) services_.View->SetFocus(control);
    ActiveControl = &control;
  } catch (...) {
    // The focus is a convenience; the board works without it.
  }
}

TSpeedButton* TfmPictavo::ToolButton(std::int32_t number) {
  return number >= 1 && number <= 9 ? ToolButtons()[std::size_t(number - 1)] : nullptr;
}

TBoardTool* TfmPictavo::ActiveTool() {
  const std::int32_t shape = CurrentShape();
  return shape >= 1 && shape <= 9 ? Tools[std::size_t(shape - 1)].get() : nullptr;
}

TBoardTool* TfmPictavo::ToolOfKind(TDrawKind kind) {
  TSpeedButton* button = ToolButtonOfKind(kind);
  for (std::size_t i = 0; i < toolButtons_.size(); ++i)
    if (toolButtons_[i] == button) return Tools[i].get();
  return nullptr;
}

TSpeedButton* TfmPictavo::ToolButtonOfKind(TDrawKind kind) {
  switch (kind) {
    case TDrawKind::Pencil:
      return &sSBPen;
    case TDrawKind::Brush:
      return &sSBBrush;
    case TDrawKind::Stamp:
      return &sSBStamp;
    case TDrawKind::Rectangle:
      return &sSBRect;
    case TDrawKind::Ellipse:
      return &sSBEllipse;
    case TDrawKind::Text:
      return &sSBText;
    case TDrawKind::Line:
      return &sSBLine;
    case TDrawKind::Bucket:
      return &sSBBucket;
  }
  return nullptr;
}

std::int32_t TfmPictavo::CurrentShape() const {
  std::int32_t shape = 0;
  for (std::size_t i = 0; i < toolButtons_.size(); ++i)
    if (toolButtons_[i]->Down()) shape += static_cast<std::int32_t>(i) + 1;
  return shape;
}

void TfmPictavo::UpdateTimerTimer() {
  // While a re-order is applied again under the frozen picture the history is somewhere
  // in between: the buttons stay as they were for the picture shown.
  if (!iDrawArea.Frozen()) History->UpdateTimerTimer(sSBUndo.Enabled, sSBRedo.Enabled);
  // An own drawing that waits behind received work is as good as committed: an undo made
  // now is queued behind it and takes it back.
  if (!waitingDrawings_.empty()) sSBUndo.Enabled = true;
  sOutOfStepSign.Visible = OutOfStep();
}

void TfmPictavo::Undo(bool send) {
  // The own undo (sent) takes back the newest operation as the board shows it once
  // everything received before it is in; a received one is a step of that work. While
  // work waits it is sent now and undoes when its turn comes, as on every other board.
  if (send && DeferUndoRedo(true)) return;
  if (send) BeforeOwnOperation();
  iDrawArea.Changed(History->Undo(send));
}

void TfmPictavo::Redo(bool send) {
  if (send && DeferUndoRedo(false)) return;
  if (send) BeforeOwnOperation();
  iDrawArea.Changed(History->Redo(send));
}

void TfmPictavo::sSBUndoClick(const TComponent*) {
  sSBUndo.SetDown(false);
  Undo(true);
}

void TfmPictavo::sSBRedoClick(const TComponent*) {
  sSBRedo.SetDown(false);
  Redo(true);
}

void TfmPictavo::CommitPreview() {
  // The operation keeps the alpha it was drawn with (clearing draws at 255). Outside
  // previewDirty_ the preview is transparent and the mask black, so only that much of
  // them is merged and cleaned.
  unpostedOwn_.reset();
  if (ReceivingPending()) {
    DeferPreview();
    return;
  }
  const TRect operation = previewDirty_.Dst;
  BeforeOwnOperation();
  History->Commit(previewBitmap_, previewBitmap_.MasterAlpha, operation);
  MaskBitmap->FillRect(previewDirty_.Mask, clBlack32);
  previewDirty_ = {};
  previewBitmap_.MasterAlpha = static_cast<std::uint8_t>(ToolAlpha());
  iDrawArea.KeptLayerPushed(operation);
}

void TfmPictavo::DiscardPreview() {
  DrawTimer->SetEnabled(false);
  const TRect shown = previewDirty_.Dst;
  previewBitmap_.FillRect(previewDirty_.Dst, clTransparent32);
  MaskBitmap->FillRect(previewDirty_.Mask, clBlack32);
  previewDirty_ = {};
  PreviewChanged(shown);
}

void TfmPictavo::FloodFillPreview(std::int32_t x, std::int32_t y, std::int32_t tolerance) {
  // The fill's region is the one its receivers will see: everything received before it.
  FinishReceived();
  const TRect before = previewDirty_.Dst;
  // The fill writes all of the preview: transparent outside what it touched (and, should
  // it fail, outside what the preview held and what it reached).
  // An empty preview shows nothing: the kept composite is the picture as shown.
  const TRect filled =
      before.IsEmpty() ? graphics_.FloodFill(x, y, tolerance, PictureUnderPreview(), previewBitmap_, ActivePenTexture())
                       : graphics_.FloodFill(x, y, tolerance, ComposedPicture(), previewBitmap_, ActivePenTexture());
  previewDirty_.Dst = Union(before, filled);
  PreviewChanged(Union(before, filled));
}

void TfmPictavo::CommitFill(std::int32_t x, std::int32_t y, std::int32_t tolerance) {
  unpostedOwn_.reset();
  if (!ReceivingPending()) {
    FloodFillPreview(x, y, tolerance);
    CommitPreview();
    return;
  }
  // The region is the one its receivers will see: found when everything received before
  // the fill is in, in the paint source and at the alpha of now.
  DeferOwn([this, x, y, tolerance, source = ActivePenTexture(), alpha = previewBitmap_.MasterAlpha] {
    TBitmap32& fill = OwnScratch();
    const TRect filled = graphics_.FloodFill(x, y, tolerance, PictureUnderPreview(), fill, source);
    History->Commit(fill, alpha, filled);
    iDrawArea.KeptLayerPushed(filled);
  });
}

void TfmPictavo::CommitOperation(TBitmap32& operation, std::uint8_t masterAlpha) {
  History->Commit(operation, masterAlpha);
  iDrawArea.Changed();
}

void TfmPictavo::SendUndoRedo(bool isUndo) {
  PostOwnCommand(EncodeCommand(isUndo ? TControlCommand::Undo : TControlCommand::Redo));
}

void TfmPictavo::sTBPenSizeChange() {
  SetPen(*PenBitmap, sTBPenSize.Position());
}

void TfmPictavo::sTBAlphaChanelChange() {
  PreviewBitmap().MasterAlpha = static_cast<std::uint8_t>(ToolAlpha());
  PreviewChanged(previewDirty_.Dst);
  TextAttrOnChange(&sTBFontSize);
}

void TfmPictavo::TextAttrOnChange(const TComponent* sender) {
  if (!TextEditing) return;
  TFont32& font = PreviewBitmap().Font;
  font.Size = sTBFontSize.Position();
  font.Name = sCBFontName.Text();
  font.Bold = sSBBold.Down();
  font.Italic = sSBItalic.Down();
  font.Underline = sSBUnderline.Down();
  if (sender != nullptr) RefreshTextPreview(true);
}

void TfmPictavo::RefreshTextPreview(bool showCaret) {
  DrawTimer->SetText(StartX, StartY, TypedText, showCaret);
}

std::int32_t TfmPictavo::TextLineHeight() {
  return graphics_.TextLineHeight(PreviewBitmap().Font);
}

void TfmPictavo::DrawPreview() {
  DrawTimer->SetEnabled(false);
  const TDrawTimer& t = *DrawTimer;
  // A stroke's newest segments added in the source the rest was drawn with change the
  // preview only where they lie: elsewhere the mask and the source are as they were.
  std::u16string source = ActivePenTexture().ToText();
  const bool addsSegments = (t.Kind == TDrawKind::Pencil || t.Kind == TDrawKind::Brush) && !t.Final &&
                            t.UpdateCount > 0 && source == previewSource_;
  const TRect before = previewDirty_.Dst;
  const TRect touched = DrawPreviewShape();
  previewSource_ = std::move(source);
  DrawTimer->LastTick = DrawTimer->Now();
  // Otherwise (or when the drawing cleared some of what the preview held) what the
  // preview showed before and what it shows now.
  const TRect both = Union(before, previewDirty_.Dst);
  PreviewChanged(addsSegments && both == previewDirty_.Dst ? touched : both);
}
