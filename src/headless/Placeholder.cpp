// Headless platform implementations (in-memory windows, scripted dialogs, FreeType text).
