#pragma once
// OpenGL through libepoxy, which loads every entry point on first use.
#include <epoxy/gl.h>
