#include "game/misc/hide_obj.h"
