// The names of the icon set, shared by the icon component and everything that names an icon.

export const ICON_NAMES = [
    "library", "lists", "layers", "history", "compass", "community", "config", "settings",
    "sidebar", "help", "play", "search", "refresh", "check", "update", "warning", "panel", "close",
    "download", "comment", "follow", "published", "folder", "plus", "minus", "save", "trash",
    "edit", "external", "copy", "import", "export", "undo", "reset", "toggleOn", "toggleOff",
    "star", "eye", "hide", "unpublish", "unfollow", "stop", "swap", "load", "goTo", "backup",
    "chevronLeft", "chevronRight", "chevronDown", "chevronUp", "flag", "send", "globe", "eraser",
    "detect", "skip", "wrench", "bellOff", "offline", "code", "info", "alert",
] as const;

export type IconName = (typeof ICON_NAMES)[number];
