#!/bin/sh
# compiler-launcher.sh COMPILER CMAKES_COMPILER ARGS...: runs a compile or a
# link with COMPILER in place of the one CMake chose for the tree. CMake has
# one C++ compiler per tree and starts a target's launcher with that
# compiler's command line; this is how one target is built by another.
compiler=$1
shift 2
exec "$compiler" "$@"
