#include "link/DeleteData.h"
