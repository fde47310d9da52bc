#include "io/inputfile.h"
