// The Win32 layer: real windows, hooks, dialogs and GDI behind the platform interfaces.
