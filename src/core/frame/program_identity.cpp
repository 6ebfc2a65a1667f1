#include "frame/core/program_identity.h"
