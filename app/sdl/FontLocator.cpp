/*
 * Asks fontconfig for its best match to a scalable, upright face and accepts it only if family and
 * weight are the ones asked for. Find loads a configuration for each call and frees it again;
 * GameFonts calls it once for each of the two faces.
 */
#include "app/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace app {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string FaceName(const std::string& family, bool bold) {
    return family + (bold ? " Bold" : "");
}

}  // namespace

engine::Result<std::string> FontLocator::Find(const std::string& family, bool bold) {
    const std::string missing = "no font \"" + FaceName(family, bold) +
                                "\" found through fontconfig (on Debian: apt install "
                                "fonts-dejavu-core)";
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return engine::Fail("fontconfig could not load its configuration: " + missing);
    }
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    // Both substitutions complete the pattern and must come before the match, as fontconfig's
    // matcher expects.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, wanted.get(), &result));
    // The match is a pattern of its own, so it stays usable after the configuration is gone.
    FcConfigDestroy(config);
    if (!match) {
        return engine::Fail(missing);
    }
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int weight = 0;
    // The first family name must be equal to the letter. Weight is split at FC_WEIGHT_BOLD: a
    // semi-bold face fails a request for bold but passes as regular.
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
        family != reinterpret_cast<const char*>(matchedFamily) ||
        FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
        (weight >= FC_WEIGHT_BOLD) != bold ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return engine::Fail(missing);
    }
    return engine::Result<std::string>::Success(reinterpret_cast<const char*>(file));
}

engine::Result<FontFiles> FontLocator::GameFonts() {
    FontFiles files;
    ASSIGN_OR_RETURN(files.bold, Find(kFamily, true));
    ASSIGN_OR_RETURN(files.regular, Find(kFamily, false));
    return engine::Result<FontFiles>::Success(std::move(files));
}

}  // namespace app
