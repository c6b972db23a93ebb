// Help pages: the file the input holds is the page "About the Game",
// opened from the help menu on a stand-in screen and scrolled through to its
// end and back. Its rows must be the file's lines in pieces of at most 79
// characters, line ends kept, each cut at a NUL byte as the C string it is.
#include <string>
#include <vector>

#include "fuzz_harness.h"
#include "gui/help_pages.h"
#include "support/menu_key_script.h"
#include "support/menu_screen.h"

namespace {

// The rows fgets gives with an 80-byte buffer.
std::vector<std::string> expected_rows(const uint8_t* data, size_t size)
{
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && end - at < 79 && data[end] != '\n') end++;
        if (end < size && data[end] == '\n' && end - at < 79) end++;
        std::string piece(reinterpret_cast<const char*>(data + at), end - at);
        rows.push_back(piece.substr(0, piece.find('\0')));
        at = end;
    }
    return rows;
}

void open_page(const uint8_t* data, size_t size)
{
    fuzz_write_file("readme.txt", data, size);
    MenuScreen display;
    TextFileMenu page(String("About the Game"), String("readme.txt"));
    MenuKeyScript keys{stroke(KEY_PGDN), stroke(KEY_END), stroke(KEY_UP), stroke(KEY_PGUP), stroke(KEY_HOME),
                       stroke(KEY_DOWN), escape_stroke};
    if (page.press(0) != 0) fuzz_fault("the page did not close back into the help menu");
    const std::vector<std::string> want = expected_rows(data, size);
    size_t n = 0;
    for (Button* b = page.buttons->begin(); b; b = b->next(), n++) {
        if (n >= want.size()) fuzz_fault("the page has more than the file's %zu rows", want.size());
        const std::string got(b->text.chars(), (size_t)b->text.length());
        if (got != want[n]) fuzz_fault("row %zu is \"%.80s\", not \"%.80s\"", n, got.c_str(), want[n].c_str());
    }
    if (n != want.size()) fuzz_fault("the page has %zu rows, the file %zu", n, want.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, open_page);
}
