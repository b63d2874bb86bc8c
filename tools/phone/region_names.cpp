// Prints "<code>\t<name>" for each region code given on the command line, in
// the language of the first argument, preferring ICU's short region names
// ("Countries%short") over the long ones.
#include <cstdio>
#include <string>

#include <unicode/ures.h>
#include <unicode/ustring.h>

static std::string lookup(UResourceBundle *table, const char *code) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *text = ures_getStringByKey(table, code, &length, &status);
    if (U_FAILURE(status)) return {};
    char buffer[512];
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(buffer, sizeof buffer, &written, text, length, &status);
    return U_SUCCESS(status) ? std::string(buffer, written) : std::string();
}

int main(int argc, char **argv) {
    if (argc < 3) return 2;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *bundle = ures_open(U_ICUDATA_NAME "-region", argv[1], &status);
    if (U_FAILURE(status)) return 1;
    status = U_ZERO_ERROR;
    UResourceBundle *shortNames = ures_getByKey(bundle, "Countries%short", nullptr, &status);
    if (U_FAILURE(status)) shortNames = nullptr;
    status = U_ZERO_ERROR;
    UResourceBundle *names = ures_getByKey(bundle, "Countries", nullptr, &status);
    if (U_FAILURE(status)) return 1;
    for (int i = 2; i < argc; ++i) {
        std::string name = shortNames != nullptr ? lookup(shortNames, argv[i]) : std::string();
        if (name.empty()) name = lookup(names, argv[i]);
        std::printf("%s\t%s\n", argv[i], name.c_str());
    }
    return 0;
}
