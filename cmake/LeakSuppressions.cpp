// LeakSanitizer's suppressions for the libraries' own process-wide caches. Every program
// of a sanitizer build links this file (cmake/Lyrimax.cmake): the tests, the fuzz targets,
// the program the window tests start, the benchmarks and the build tools.
//
// Fontconfig loses a few small blocks while it loads its configuration and when a font
// file is added (the text layer's font lookups, and Pango's when a dialog lays out its
// texts); they are its own and never grow. Without this, LeakSanitizer fails every
// program that opens a font. GIO's MIME cache (behind the image loaders' content
// type guess) drops its old tables when it reloads them, which it does when a guess
// comes more than a few seconds after the last one; it is a cache of the process, too.
// The runtime looks this hook up by name; this is the one definition of every program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:g_content_type_guess\n";
}
