// tinyobjloader's implementation, compiled once into the framework's library
// and nowhere else: a program built on the framework needs no OBJ library.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
