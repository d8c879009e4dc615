// The automatic backup modlist that the installed-mods and Mod DB commands save before they
// change the installed mods belongs to the modlist commands; this header keeps their include.
#pragma once

#include "app/commands/modlists/mods_backup.h"
