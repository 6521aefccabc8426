// Numbers of the Windows resources that the window's code loads; read by the resource compiler too.
#pragma once

// The group icon of the window, in language English (United States).
#define BRIMLO_ICON_GROUP 101
