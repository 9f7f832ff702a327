// Docking of the board into the host panel.
#include "board/Pictavo.h"

// Entry point of the docking arithmetic (board height, chat window below it); until it
// lands here the board keeps the size it has.
void TfmPictavo::FitToHostPanel() {}
