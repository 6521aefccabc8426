// Keeps two keys away from an open pull-down list, where the toolkit's menu code would crash on them.
#pragma once

namespace ui {

// In an open pull-down list, BackSpace and Shift+Tab make the toolkit's menu
// code read before its array of open menus once the pointer has left the
// list, and the program crashes. While a list holds the grab these two keys
// are dropped; Up still moves to the previous item.
void guard_open_lists();

}  // namespace ui
