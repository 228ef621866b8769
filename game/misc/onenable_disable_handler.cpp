#include "game/misc/onenable_disable_handler.h"
