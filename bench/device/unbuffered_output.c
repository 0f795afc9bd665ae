// Loaded into the program under measurement (LD_PRELOAD) by the device benchmark only: the file
// named in RAVIK_BENCH_UNBUFFERED_FILE (the FIFO that SDL's disk audio driver writes to) is
// opened without stdio buffering, so every block SDL writes reaches the reader at once instead
// of a page at a time.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE* unbuffered(FILE* file, const char* path) {
    const char* wanted = getenv("RAVIK_BENCH_UNBUFFERED_FILE");
    if (file != NULL && wanted != NULL && path != NULL && strcmp(path, wanted) == 0) {
        setvbuf(file, NULL, _IONBF, 0);
    }
    return file;
}

FILE* fopen(const char* path, const char* mode) {
    FILE* (*real)(const char*, const char*) =
        (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    return unbuffered(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
    FILE* (*real)(const char*, const char*) =
        (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    return unbuffered(real(path, mode), path);
}
