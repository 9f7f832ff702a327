#pragma once

namespace platform {

// How a modal dialog was closed. Escape and the close icon give Cancel; Close is a close
// button's own result.
enum class ModalResult { None, OK, Cancel, Close };

}  // namespace platform
