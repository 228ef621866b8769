#include "game/objectives/level_fix.h"
