#include "core/frame/program_identity.h"
