/* Resource identifiers shared by zorvanel.rc and the program's code. */
#pragma once

#define ZORVANEL_ICON 1
