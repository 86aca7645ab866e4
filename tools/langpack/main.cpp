// langpack_compiler SOURCE PACK: compiles a language pack's plain source
// (tools/langpack/LangPackSource.h) into the pack file. The pack is written
// to a temporary file beside it and renamed into place.
#include "tools/langpack/LangPackSource.h"
#include "tools/langpack/LangPackWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        // Wrong usage exits with 2, a failed read, parse, write or rename with 1.
        std::cerr << "usage: langpack_compiler SOURCE PACK\n";
        return 2;
    }
    const std::filesystem::path sourcePath = argv[1];
    const std::filesystem::path packPath = argv[2];

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << sourcePath.string() << ": cannot be read\n";
        return 1;
    }
    // The braces matter: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    langpack::SPackSource source;
    std::vector<std::string> errors;
    // Parsing comes before any output, so a faulty source leaves an existing pack untouched.
    if (!langpack::parseLangPackSource(text, source, errors)) {
        for (const std::string& error : errors)
            std::cerr << sourcePath.string() << ": " << error << '\n';
        return 1;
    }

    const std::string bytes = langpack::writeLangPack(source);
    std::filesystem::path temporary = packPath;
    // Appends to the whole name, so de.pack becomes de.pack.tmp in the same directory.
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes out buffered bytes, so a late write error shows here; a failed open or
        // write also leaves the stream in a failed state.
        if (!out.flush()) {
            std::cerr << temporary.string() << ": cannot be written\n";
            return 1;
        }
    }
    std::error_code error;
    // With the error_code overload a failure is reported below instead of thrown.
    std::filesystem::rename(temporary, packPath, error);
    if (error) {
        std::cerr << packPath.string() << ": " << error.message() << '\n';
        return 1;
    }
    return 0;
}
