// The QML plugin module is made of the program's own objects: its entry points come from the
// plugin class in the program's core library, which the link pulls in by name.
