#include "game/camera/target_look.h"
