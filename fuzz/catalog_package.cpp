// A downloaded catalog package, unpacked and validated as the installer does
// it, into a staging folder inside a folder of its own. Whatever the entries
// are called, nothing may appear outside staging, and staging may hold only
// catalog.json and media/<name>.webp as plain files.
//
// An input that starts with "PK" is the package itself. Mutated archives
// mostly stop at the archive reader, so any other input lists entries
// instead, as pieces separated by zero bytes: name, content, name, content...
// (a name that starts with byte 1 makes a symbolic link), and the target
// packs them into a well-formed archive first.

#include "fuzz_check.h"

#include "app/errors.h"
#include "catalog/catalog.h"
#include "catalog/catalog_media.h"
#include "updates/catalog_package.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace kivelle;
namespace fs = std::filesystem;

namespace {

struct Sandbox {
    fs::path root;
    fs::path zip;
    fs::path staging;
};

Sandbox& sandbox()
{
    static Sandbox box;
    return box;
}

// Paths cross into Qt and libzip as Unicode: a path's narrow string is in the
// system's code page where that is not UTF-8.
QString qtPath(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

std::string utf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

using Listing = std::vector<std::pair<std::string, fs::file_type>>;

// Everything under the root but the package and what is inside staging,
// without following links.
Listing listOutsideStaging()
{
    const Sandbox& box = sandbox();
    Listing listing;
    for (auto it = fs::recursive_directory_iterator(box.root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path() == box.zip)
            continue;
        listing.emplace_back(
            utf8(it->path().lexically_relative(box.root).generic_u8string()), it->symlink_status().type());
        if (it->path() == box.staging)
            it.disable_recursion_pending();
    }
    std::sort(listing.begin(), listing.end());
    return listing;
}

Listing& before()
{
    static Listing listing;
    return listing;
}

// Staging holds catalog.json and media/ with images, all plain files.
void checkStaging()
{
    const Sandbox& box = sandbox();
    if (!fs::exists(fs::symlink_status(box.staging)))
        return;
    FUZZ_CHECK(fs::symlink_status(box.staging).type() == fs::file_type::directory);
    for (auto it = fs::recursive_directory_iterator(box.staging); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = utf8(it->path().lexically_relative(box.staging).generic_u8string());
        const fs::file_type type = it->symlink_status().type();
        if (relative == "media") {
            FUZZ_CHECK(type == fs::file_type::directory);
            continue;
        }
        FUZZ_CHECK(type == fs::file_type::regular);
        if (relative == "catalog.json")
            continue;
        FUZZ_CHECK(relative.rfind("media/", 0) == 0);
        FUZZ_CHECK(isValidMediaName(QString::fromStdString(relative.substr(6))));
    }
}

// Packs the entries listed in `data` into a ZIP archive at `path`.
void packEntries(const std::uint8_t* data, std::size_t size, const fs::path& path)
{
    int code = 0;
    zip_t* archive = zip_open(utf8(path.u8string()).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    FUZZ_CHECK(archive);
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back().push_back(char(data[i]));
    }
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        std::string name = pieces[i];
        const std::string& content = pieces[i + 1];
        const bool link = !name.empty() && name.front() == '\x01';
        if (link)
            name.erase(0, 1);
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        FUZZ_CHECK(source);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source); // an empty or repeated name
            continue;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (link)
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    // Sources read their bytes when the archive is written, here.
    if (zip_close(archive) != 0)
        zip_discard(archive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Sandbox& box = sandbox();
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/kivelle-fuzz-package-XXXXXX"));
    if (!root.isValid())
        std::abort();
    root.setAutoRemove(false);
    box.root = fs::path(QDir::toNativeSeparators(root.path()).toStdU16String());
    box.zip = box.root / "download.zip";
    box.staging = box.root / "staging";
    std::ofstream(box.zip, std::ios::binary);
    fs::create_directory(box.staging);
    before() = listOutsideStaging();
    // The sandbox goes when the process ends normally; after a finding it is
    // left for a look.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(sandbox().root, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Sandbox& box = sandbox();
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        std::ofstream out(box.zip, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        FUZZ_CHECK(out.good());
    } else {
        packEntries(data, size, box.zip);
    }
    fs::create_directory(box.staging);

    const QString zip = qtPath(box.zip);
    const QString staging = qtPath(box.staging);
    try {
        extractCatalogZip(zip, staging);
        const std::shared_ptr<const Catalog> catalog = validateCatalogDir(staging);
        FUZZ_CHECK(catalog);
        // Every image the catalog uses is there.
        for (const QString& name : checkedMedia(*catalog))
            FUZZ_CHECK(fs::is_regular_file(box.staging / "media" / name.toStdU16String()));
    } catch (const FormatError&) {
    } catch (const TypeError&) {
    } catch (const IoError&) { }

    checkStaging();
    FUZZ_CHECK(listOutsideStaging() == before());
    fs::remove_all(box.staging);
    return 0;
}
