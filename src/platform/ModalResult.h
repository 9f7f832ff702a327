#pragma once

namespace platform {

// How a modal dialog was closed. Escape and the close icon give Cancel.
enum class ModalResult { None, OK, Cancel };

}  // namespace platform
