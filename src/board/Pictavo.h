#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/AgreedOrder.h"
#include "board/BoardServices.h"
#include "board/Controls.h"
#include "board/DrawArea.h"
#include "board/DrawKind.h"
#include "board/DrawTimer.h"
#include "board/ReceiveQueue.h"
#include "board/tools/BoardTools.h"
#include "engine/CommonGraphics.h"
#include "engine/MyBitmap32.h"
#include "engine/Texture.h"
#include "protocol/PaintHistory.h"
#include "protocol/PaintMessage.h"

// The board window's model: its components, state, picture and layers, tool state and
// preferences. Construction runs FormCreate, destruction FormDestroy. Everything runs on
// the host's UI thread.
class TfmPictavo : public TForm {
 public:
  // The picture is the size of the engine's off-screen image.
  static constexpr std::int32_t PictureWidth = TdmCommonGraphics::PictureWidth;
  static constexpr std::int32_t PictureHeight = TdmCommonGraphics::PictureHeight;
  // The layers while no own operation waits (see WaitingOwnLayers): the preview is the top.
  static constexpr std::int32_t LayerCount = 5;
  static constexpr std::int32_t PreviewLayerIndex = 4;
  static constexpr std::int32_t HistoryLayerCount = 4;
  static constexpr std::int32_t ToolBarHeight = 26;
  static constexpr std::int32_t ColorBarHeight = 28;
  static constexpr std::int32_t SplitterHeight = 5;
  static constexpr std::int32_t ToolGlyphCount = 23;

  TfmPictavo(TdmCommonGraphics& graphics, BoardServices services = {});
  ~TfmPictavo() override;

  // ---- Components, in declaration order -----------------------------------------------
  TPanel sPColors{u"sPColors"};
  TColorsPanel sColorsPanel{u"sColorsPanel"};
  TPanel sPTools{u"sPTools"};
  TSpeedButton sSBPen{u"sSBPen"};
  TTrackBar sTBPenSize{u"sTBPenSize"};
  TSpeedButton sSBRect{u"sSBRect"};
  TSpeedButton sSBEllipse{u"sSBEllipse"};
  TSpeedButton sSBLine{u"sSBLine"};
  TSpeedButton sSBText{u"sSBText"};
  TSpeedButton sSBBorder{u"sSBBorder"};
  TSpeedButton sSBBorderAndFill{u"sSBBorderAndFill"};
  TSpeedButton sSBFill{u"sSBFill"};
  TTrackBar sTBFontSize{u"sTBFontSize"};
  TImageListComponent sAlphaImageList{u"sAlphaImageList", 24, 24};  // glyphs: the view's resources
  TComboBox sCBFontName{u"sCBFontName"};
  TSpeedButton sSBBold{u"sSBBold"};
  TSpeedButton sSBItalic{u"sSBItalic"};
  TSpeedButton sSBUnderline{u"sSBUnderline"};
  TSpeedButton sSBSave{u"sSBSave"};
  TSavePictureDialog sSavePictureDialog{u"sSavePictureDialog"};
  TSpeedButton sSBCopy{u"sSBCopy"};
  TSpeedButton sSBClean{u"sSBClean"};
  TScrollBox sScrollBox{u"sScrollBox"};
  TTrackBar sTBAlphaChanel{u"sTBAlphaChanel"};
  TSpeedButton sSBBucket{u"sSBBucket"};
  TSpeedButton sSBPicker{u"sSBPicker"};
  TColorSelect sCSInticator{u"sCSInticator"};
  TSplitter sSplitter{u"sSplitter"};
  TSkinProvider sSkinProvider1{u"sSkinProvider1"};
  TDrawArea iDrawArea{u"iDrawArea"};
  TSpeedButton sSBBrushStyle{u"sSBBrushStyle"};
  TSpeedButton sSBPenColor{u"sSBPenColor"};
  TSpeedButton sSBBrushColor{u"sSBBrushColor"};
  TColorDialog sColorDialog{u"sColorDialog"};
  TImageListComponent aiColors{u"aiColors", 24, 24};
  TSpeedButton sSBBrush{u"sSBBrush"};
  TSpeedButton sSBStamp{u"sSBStamp"};
  TSpeedButton sSBUndo{u"sSBUndo"};
  TSpeedButton sSBRedo{u"sSBRedo"};
  // lRedo: the undone operations, kept by History (lRedo() below).
  TTimerComponent UpdateTimer{u"UpdateTimer"};
  TSpeedButton sSBStampImage{u"sSBStampImage"};
  THintManager sHintManager1{u"sHintManager1"};
  // On the colour bar after the transparency while the board is out of step with the
  // others (OutOfStep), with a hint that says so.
  TControl sOutOfStepSign{u"sOutOfStepSign"};

  // Every component above in declaration order.
  std::vector<TComponent*> Components();

  // ---- State fields, in declaration order ---------------------------------------------
  TDrawKind DrawKind = TDrawKind::Pencil;  // the gesture in progress (never Bucket)
  // UndoCount: the undo balance, kept by History (UndoCount() below).
  TDrawKind LastTool = TDrawKind::Pencil;  // the tool the picker returns to
  std::int32_t StartX = 0;
  std::int32_t StartY = 0;
  bool Drawing = false;
  std::vector<TPoint> StrokePoints;
  std::uint8_t PaletteButton = 0;  // TMouseButton
  std::u16string TypedText;
  bool TextEditing = false;
  std::uint8_t TextButton = 0;  // TMouseButton
  std::u16string BoardKey;
  platform::WindowHandle ChatWindow = 0;
  bool Splitting = false;
  std::int32_t SplitStartY = 0;
  std::int32_t SplitStartHeight = 0;
  std::int32_t SplitMaxHeight = 0;
  std::int32_t ChatWindowHeight = 0;
  std::unique_ptr<TBitmap32> MaskBitmap;
  std::unique_ptr<TMyBitmap32> BrushBitmap;
  std::unique_ptr<TMyBitmap32> PenBitmap;
  std::unique_ptr<TTexture> BrushTexture;
  std::unique_ptr<TTexture> PenTexture;
  bool SwapSources = false;
  std::unique_ptr<TDrawTimer> DrawTimer;
  std::unique_ptr<TMyBitmap32> StampBitmap;
  // Set by the board registry: fills width and height with the host panel's size (both
  // 0 when that fails).
  std::function<void(std::int32_t& width, std::int32_t& height)> GetHostPanelSize;

  // The undo and redo history over the four history layers; created with the layers.
  std::unique_ptr<TPaintHistory> History;
  // The host calls this board's commands are posted through; set by the board registry.
  TPaintPoster Poster;

  // ---- Lifecycle ----------------------------------------------------------------------
  void FormCreate();
  // The board's leave of its host: the chat window gets the whole panel back and the
  // preferences are saved, while the board's objects stay (a handler may still be
  // running). Runs once; FormDestroy runs it when nobody did.
  void FormClose();
  // FormClose, then frees the board's objects. Runs once; the destructor runs it when
  // nobody did.
  void FormDestroy();
  // FormDestroy writes no section: for a board whose preferences are still the ones it
  // loaded (one never on screen, closed to make room).
  void SkipSavingPreferences() { savePreferences_ = false; }
  void OnShowForm();
  // Showing runs OnShowForm; the form is created hidden.
  void SetVisible(bool visible);

  // ---- Picture and layers -------------------------------------------------------------
  void CreateLayers();
  TBitmap32& Picture() { return iDrawArea.Picture; }
  // The preview layer lies on top, the four history layers at the bottom, index 0 the
  // oldest and 3 the newest; their bitmaps are the history's. Between them, one layer for
  // each own drawing that waits behind received work, oldest first.
  TPictureLayer& PreviewLayer() { return iDrawArea.Layer(iDrawArea.LayerCount() - 1); }
  std::int32_t WaitingOwnLayers() const { return std::int32_t(waitingDrawings_.size()); }
  TPictureLayer& HistoryLayer(std::int32_t index) { return iDrawArea.Layer(index); }
  const TBitmap32& HistoryBitmap(std::int32_t index) const { return History->HistoryLayers()[std::size_t(index)]; }
  // The picture as shown (picture, then the visible layers). The display, the colour
  // picker, the fill and the export all read it through these.
  TRect ComposePicture(TBitmap32& dst, const TRect& area) const { return iDrawArea.Compose(dst, area); }
  TBitmap32 ComposedPicture() const;
  TColor32 DisplayedColor(std::int32_t x, std::int32_t y) const { return iDrawArea.ComposedPixel(x, y); }
  // The picture with the history layers, without the preview: what a received fill sees.
  const TBitmap32& PictureUnderPreview() const { return iDrawArea.Composite(); }

  // ---- Getters ------------------------------------------------------------------------
  TBitmap32& PreviewBitmap() { return previewBitmap_; }
  TTexture& ActivePenTexture() { return SwapSources ? *BrushTexture : *PenTexture; }
  TTexture& ActiveBrushTexture() { return SwapSources ? *PenTexture : *BrushTexture; }
  // 0 fill only, 1 border only, 2 border and fill.
  std::int32_t FigureStyle() const;
  // 255 - transparency: 55..255.
  std::int32_t ToolAlpha() const { return 255 - sTBAlphaChanel.Position(); }

  // ---- Setters ------------------------------------------------------------------------
  // Out-of-range indexes and sizes change nothing; failures are reported and swallowed.
  void SetBrush(TMyBitmap32& target, std::int32_t index, bool updateButton);
  void SetPen(TMyBitmap32& target, std::int32_t size);
  void SetStampImage(TMyBitmap32& target, std::int32_t index, bool updateButton);
  // color is a Windows colour value (0x00BBGGRR; negative: a system colour); it is used
  // when textureIndex is negative.
  void SetPaintSource(bool isPrimary, std::int32_t textureIndex, std::int32_t color);
  // Focus to the control if it can take it; failures are ignored.
  void SafeFocus(const TControl& control);

  // ---- Preferences --------------------------------------------------------------------
  void LoadPreferences(const std::u16string& key);
  // Writes this board's section and the settings file. Throws on failure.
  void SavePreferences();

  // ---- Bar layout ---------------------------------------------------------------------
  // Places one control at x in a bar row and advances x past it.
  static void PlaceToolControl(TControl& control, std::int32_t& x, std::int32_t rowTop, std::int32_t gap);
  void LayoutBars();
  // Bars, scroll box and splitter over the form's client area.
  void AlignControls();

  // ---- Tool state ---------------------------------------------------------------------
  // The tool buttons by their preference number 1..9 (pencil, brush, stamp, bucket,
  // picker, rectangle, ellipse, line, text); nullptr for any other number.
  TSpeedButton* ToolButton(std::int32_t number);
  // The number of the tool button that is down, 0 when none.
  std::int32_t CurrentShape() const;
  // Each tool's gestures, by preference number - 1 (ToolButton's order).
  TBoardTools Tools;
  // The tool whose button is down, or null.
  TBoardTool* ActiveTool();
  // The tool of a draw kind (the kind of a gesture, or LastTool) and its button.
  TBoardTool* ToolOfKind(TDrawKind kind);
  TSpeedButton* ToolButtonOfKind(TDrawKind kind);

  // ---- Handlers -----------------------------------------------------------------------
  // Cursor, hints, visible controls and LastTool follow the tool that is down.
  void DrawToolMouseClick(const TComponent* sender);
  void sTBPenSizeChange();
  void sTBAlphaChanelChange();
  // Applies the font controls to the preview font while a text is typed; with a sender
  // the text preview is drawn again.
  void TextAttrOnChange(const TComponent* sender);
  void RefreshTextPreview(bool showCaret);
  // The height of "_|" in the preview font: a line of the text tool (0 without text).
  std::int32_t TextLineHeight();
  void AddStrokePoint(std::int32_t x, std::int32_t y);
  // The event of DrawTimer: draws the pending shape onto the preview.
  void DrawPreview();
  // Sizes the board into the host panel with the chat text below it (docking).
  void FitToHostPanel();
  // ---- Docking and splitter (Docking.cpp) ---------------------------------------------
  // The splitter's mouse events. cursorScreenY: the mouse cursor's screen y now.
  void sSplitterMouseDown(std::int32_t cursorScreenY);
  void sSplitterMouseMove(std::int32_t cursorScreenY);
  void sSplitterMouseUp();
  void sSplitterDblClick();
  // Both bars show when the board is high enough for them and the splitter, else neither.
  void FormResize();
  // Moves and sizes the board as the framework sizes a form: the controls are aligned
  // again, and FormResize runs when the size changed.
  void SetFormBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Moves the chat window to (0, top) with the size given (a negative height as 0), and
  // repaints it; nothing without one.
  void MoveChatWindow(std::int32_t top, std::int32_t width, std::int32_t height);

  // ---- History ------------------------------------------------------------------------
  std::int32_t UndoCount() const { return History->UndoCount(); }
  const std::vector<TBitmap32>& lRedo() const { return History->lRedo(); }
  bool CanUndo() const { return History->CanUndo(); }
  bool CanRedo() const { return History->CanRedo(); }
  // With send, the undo or redo is also posted to the board's participants.
  void Undo(bool send);
  void Redo(bool send);
  void ClearRedo() { History->ClearRedo(); }
  // The preview becomes the newest operation; a fresh preview layer takes its place, at
  // the master alpha of the tools.
  void CommitPreview();
  // Drops the pending preview: the timer stops, the preview and the mask are cleared.
  void DiscardPreview();
  // Whoever draws on PreviewBitmap() other than the board's own drawing says where, so
  // that the commit and the view take it in.
  void PreviewDrawn(const TRect& area) {
    previewDirty_.Dst = Union(previewDirty_.Dst, area);
    PreviewChanged(area);
  }
  // The preview := the fill of the region around (x, y) in the picture as shown, the
  // preview included.
  void FloodFillPreview(std::int32_t x, std::int32_t y, std::int32_t tolerance);
  // The bucket's fill, committed: at once (FloodFillPreview, CommitPreview), or, while
  // received work waits, queued behind it to fill the region as it is once that is in.
  void CommitFill(std::int32_t x, std::int32_t y, std::int32_t tolerance);
  // A received operation drawn on a bitmap of its own becomes the newest history layer,
  // under the preview; on return the bitmap is empty.
  void CommitOperation(TBitmap32& operation, std::uint8_t masterAlpha);
  // The event of UpdateTimer: the undo and redo buttons follow the history.
  void UpdateTimerTimer();
  // Posts "UNDO" or "REDO" to this board's channel or partner.
  void SendUndoRedo(bool isUndo);
  // The undo and redo buttons: up again, then Undo or Redo with sending.
  void sSBUndoClick(const TComponent* sender);
  void sSBRedoClick(const TComponent* sender);

  // ---- Export and clearing (PictureExport.cpp) -----------------------------------------
  // The picture as shown, written as a 32-bit BMP file chosen in the save dialog, whatever
  // its extension; a failing write is shown with its reason and changes nothing.
  void sSBSaveClick(const TComponent* sender);
  // The picture as shown on the clipboard as a 32-bit bitmap.
  void sSBCopyClick(const TComponent* sender);
  // After the user's Yes: an opaque white operation over everything, committed and sent
  // ("CLBRD"), so it can be undone.
  void sSBCleanClick(const TComponent* sender);

  // ---- Sending (BoardSend.cpp) --------------------------------------------------------
  // Each builds one command from the board's state as it is at the call and posts it to
  // this board's channel or partner, as SendUndoRedo does: a board without its host link
  // posts nothing. They catch nothing: failures reach the calling handler.
  // By DrawTimer->Kind: Pencil the pencil stroke through DrawTimer->Points, Brush the brush
  // stroke, Line the line from (X1, Y1) to (X2, Y2); any other kind, and a stroke without
  // points, sends nothing.
  void SendStroke();
  // DrawTimer->Kind Rectangle or Ellipse, the figure with the corners (X1, Y1) and (X2, Y2);
  // any other kind sends nothing.
  void SendFigure();
  // The stamp of side DrawTimer->Size x 8 centred at (X1, Y1).
  void SendStamp();
  void SendFill(std::int32_t x, std::int32_t y);
  // The text untrimmed, in font's style, name and size; a blank text sends nothing.
  void SendText(const TFont32& font, const std::u16string& text, std::int32_t x, std::int32_t y);
  void SendClear();
  // Posts one command of an own operation, wrapped, to this board's channel or partner
  // (nothing without the host link), and keeps it until its echo confirms its place.
  void PostOwnCommand(const std::u16string& command);
  // The echo of an own post (the host relays the own channel posts back in the order the
  // server relays them): it confirms where the own operation fell among the others'.
  void OwnPaintMessageEchoed(std::u16string_view text);
  // Own posts whose echo has not come yet.
  std::size_t UnconfirmedPosts() const { return agreedOrder_.Unconfirmed(); }
  // A message landed where this board's state differed from its sender's.
  bool OutOfStep() const { return agreedOrder_.OutOfStep(); }
  // A message of the relay bot: drawn like any other, but from outside the channel's order.
  // One that begins with the re-sync element first makes the board blank again, in step.
  void ApplyRelayMessage(std::u16string_view text);
  // True once each time the board fell out of step: its history should be asked for.
  bool TakeResyncRequest() { return agreedOrder_.TakeResyncRequest(); }
  // A hash of the picture as shown without the preview, UndoCount and the redo entries:
  // equal on boards in the same state.
  std::uint32_t ShownStateHash();

  // ---- Input of the drawing area and the form (DrawAreaInput.cpp) --------------------
  // The views turn the user's input into these; each hands it to the active tool (Tools),
  // whose gestures draw on PreviewBitmap(), commit with CommitPreview and send with the
  // encoders above (the fill samples ComposedPicture()). x and y are picture coordinates.
  void iDrawAreaMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
  void iDrawAreaMouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
  void iDrawAreaMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
  // The form sees the keys before the control with the focus (KeyPreview); the key goes
  // on to that control afterwards, a typed character as the handler leaves it.
  void FormKeyDown(std::uint16_t& key, TShiftState shift);
  void OnKeyPress(char16_t& key);

  // ---- Colour bar and asset choosers (ColorControls.cpp) -------------------------------
  // The palette: the button pressed, then (once the panel selected the cell under the
  // mouse) the change: left the primary source, right the secondary, middle nothing;
  // the selection is cleared again so that the same cell counts next time.
  void sColorsPanelMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
  void sColorsPanelChange();
  // The indicator only shows the picker's colour: a press on it changes nothing.
  void sCSInticatorMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {}
  // Both paint-source buttons: a texture from the chooser, or a free colour from the
  // colour dialog through its colour button. A button ignores clicks while its chooser
  // is open (Tag 1).
  void sSBPenColorClick(const TComponent* sender);
  void sSBBrushStyleClick(const TComponent* sender);
  void sSBStampImageClick(const TComponent* sender);

  // ---- Received drawings (command application, ApplyPaintMessage.cpp) -----------------
  // How a received command is rendered and merged. Touched: only over the rectangle the
  // operation touches, on working bitmaps kept clean between messages. FullPicture: over
  // the whole picture with working objects made for each message, the plain way, kept as
  // the reference the fast one is checked and measured against. Both give the same picture.
  enum class ApplyWay { Touched, FullPicture };
  // A whole chat message from the board's channel or partner. Not a drawing message:
  // nothing happens. Each command joined by TAB is applied in order; a command that
  // cannot be read is dropped silently. A failure in an undo, a redo or a clearing ends
  // the message and passes on to the caller.
  void ApplyPaintMessage(std::u16string_view text, ApplyWay way = ApplyWay::Touched);
  // With the board's timers a message is applied in slices (ReceiveQueue.h): true while
  // received work (or an own operation behind it) waits. FinishReceived applies all of it
  // now. The board's own operations (a commit, a fill, an undo or redo sent) made while
  // work waits are posted at once and queued behind it (WaitingOwn.cpp), so they land
  // after it; a drawing shows at once all the same, above the history and under the
  // preview, until its turn comes.
  bool ReceivingPending() const;
  void FinishReceived();
  // The length of a slice; read when the first message arrives.
  TSliceLimits ReceiveSlice;
  // CommitOperation for an operation that is fully transparent outside touched, and
  // within it outside rows (swapped in with the operation, handed back empty).
  void CommitOperation(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched, TRowSpans& rows);

 private:
  struct ReceivedWork;
  struct ReceivedWorkDeleter {
    void operator()(ReceivedWork* work) const;
  };
  std::unique_ptr<ReceivedWork, ReceivedWorkDeleter> receivedWork_;
  // The queue of received work, made when first needed.
  TReceiveQueue& ReceivedQueue();
  // A received message applied where it arrives, by the touched way.
  void ApplyReceived(std::u16string_view text);
  // The same, but before own operation `own` while that waits in the queue.
  void ReceiveBefore(std::u16string_view text, std::uint64_t own);
  // The queue's side of DeferOwn and DropWaitingOwn.
  void QueueOwn(std::uint64_t own, std::function<void()> apply);
  void UnqueueOwn(std::uint64_t own);
  // Own operation own waits in the queue, none of it applied yet.
  bool OwnWaits(std::uint64_t own) const;
  // The checkpoint before an own operation, and where the picture changes from then on.
  void BeforeOwnOperation();
  // Messages the agreed order applies again after a re-order, queued in front of what
  // waits, the shown picture frozen until they are in.
  void Replay(std::vector<TAgreedOrder::TReplay> replay);
  bool thawQueued_ = false;
  // ---- Own operations waiting behind received work (WaitingOwn.cpp) ---------------------
  struct TWaitingDrawing {
    std::uint64_t Own = 0;
    std::unique_ptr<TBitmap32> Shown;  // the preview's pixels over Area, at its master alpha
    TRect Area;                        // the part of the picture Shown covers
    TRect Operation;                   // the rectangle the commit names
  };
  // Queues apply behind the received work (which must wait) as own operation Own: the
  // checkpoint of the agreed order is taken when its turn comes, then apply runs. The
  // post that follows in the same handler names it.
  void DeferOwn(std::function<void()> apply);
  // An own undo or redo while work waits: sent now, applied when its turn comes. False
  // when nothing waits.
  bool DeferUndoRedo(bool isUndo);
  // CommitPreview while work waits: the preview moves to a waiting layer of its own.
  void DeferPreview();
  void CommitWaitingDrawing(std::uint64_t own);
  // Takes own operation `own` out of the queue and its layer off the picture.
  void DropWaitingOwn(std::uint64_t own);
  void DropAllWaitingOwn();
  void RemoveWaitingLayer(std::vector<TWaitingDrawing>::iterator drawing);
  // A picture-sized bitmap, transparent, that waiting operations are committed from.
  TBitmap32& OwnScratch();
  std::vector<TWaitingDrawing> waitingDrawings_;
  std::uint64_t lastOwn_ = 0;
  // The own operation queued by the handler that runs, not yet posted.
  std::optional<std::uint64_t> unpostedOwn_;
  std::unique_ptr<TBitmap32> ownScratch_;
  // After the order applied messages again: all that may differ from before.
  void Reordered(const TRect& changedBefore);
  TAgreedOrder::TBoardLink AgreedOrderLink();
  TAgreedOrder agreedOrder_{AgreedOrderLink()};

 public:
  // ---- End of received drawings ---------------------------------------------------------

  TdmCommonGraphics& Graphics() { return graphics_; }
  const BoardServices& Services() const { return services_; }

 private:
  void ApplyDesign();
  // Draws the pending shape; returns the part of the mask the engine drew coverage into.
  TRect DrawPreviewShape();
  // The view shows area again; the preview lies above the kept composite.
  void PreviewChanged(const TRect& area) { iDrawArea.Changed(area, iDrawArea.LayerCount() - 1); }
  void DrawSwatch(std::int32_t entry, TColor32 color);
  TColor32 ToColor32(std::int32_t windowsColor) const;
  const std::array<TSpeedButton*, 9>& ToolButtons() const { return toolButtons_; }

  TdmCommonGraphics& graphics_;
  BoardServices services_;
  // In the order of the preference numbers.
  const std::array<TSpeedButton*, 9> toolButtons_{&sSBPen,  &sSBBrush,   &sSBStamp, &sSBBucket, &sSBPicker,
                                                  &sSBRect, &sSBEllipse, &sSBLine,  &sSBText};
  TButtonGroup toolGroup_;
  TButtonGroup figureStyleGroup_;
  TButtonGroup boldGroup_, italicGroup_, underlineGroup_;
  TBitmap32 previewBitmap_;
  // What the board knows of the preview and MaskBitmap between drawings: outside Dst the
  // preview is transparent, outside Mask the mask black. Both are made clean. Whatever
  // draws into them says where (the board's own drawing, PreviewDrawn).
  TDirtyArea previewDirty_;
  // The paint source the preview was last drawn with.
  std::u16string previewSource_;
  bool closed_ = false;
  bool destroyed_ = false;
  bool savePreferences_ = true;
};

// A Windows colour value (0x00BBGGRR) of an opaque colour, and back.
std::int32_t WindowsColor(TColor32 c);
