#include "support/FakeWorkspace.h"
