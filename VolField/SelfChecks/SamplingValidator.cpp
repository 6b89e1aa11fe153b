// The sampling validation's definition, its parameters, and the comparison of two of its files.
#include "VolField/SelfChecks/SamplingValidator.h"

#include "Platform/Host/Base/Text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <limits>

namespace ZaVF {
namespace {

using Zo::Test::Validation::ParamDef;
using Zo::Test::Validation::ValidationDef;

// Reads neither argument: the answer comes from a newly made status, so no definition or parameter
// can hold the validation back.
std::pair<bool, std::wstring> samplingValidationPrecondition(const ValidationDef&, const Zo::TextCommandParameters&) {
    const Zo::Status ready;
    return {ready.isOk(), ready.toString()};
}

const ParamDef nameParameter{L"Name", L"Name is used to distinguish between the different instances of validator", "v0",
                             false};
// Must stay below `nameParameter`, which it reads: objects at namespace scope in one file are
// initialized in the order they are written.
const ValidationDef samplingValidation("VolFieldSamplingValidator", "VolumetricModelSampling",
                                       L"Validates sampling results of a volumetric model.", runSamplingValidation, {},
                                       {nameParameter}, samplingValidationPrecondition);

// Text of nothing but white space gives an empty string. For "  Bins " the first kept index is 2
// and the last 5, so four characters are taken and the result is "bins".
std::wstring trimmedLowerCase(const std::wstring& text) {
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t\r\n");
    std::wstring result = text.substr(first, last - first + 1);
    for (wchar_t& c : result)
        c = wchar_t(std::towlower(wint_t(c)));
    return result;
}

/// The standard conversions; false for a text that does not start with a number.
bool toInteger(const std::string& text, long long& value) {
    // `strtoll` sets `errno` on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // Trailing text is accepted: "12abc" gives 12. Empty text leaves `end` at the start and fails.
    return end != text.c_str() && errno == 0;
}

bool toFloat(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str();
}

} // namespace

// Splits at the first equals sign: "Resolution = 40" gives "resolution" and "40", and "a=b=c"
// gives "a" and "b=c". Without a sign the whole text is the key and the value is empty.
void splitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value) {
    const auto equals = text.find(L'=');
    key = trimmedLowerCase(text.substr(0, equals));
    value = equals == std::wstring::npos ? std::wstring() : trimmedLowerCase(text.substr(equals + 1));
}

// Answers -1 for text without a number and for one beyond 32 bits, such as 3000000000. A typed
// "-1" looks the same, so this suits only callers whose valid range excludes it.
std::int32_t parseIntParameter(const std::wstring& text) {
    long long value = 0;
    if (!toInteger(Zo::toUtf8(text), value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return -1;
    return std::int32_t(value);
}

// The first parameter is the name, used as typed, and it goes through the key search as well. "v1"
// followed by "Resolution=40" gives the name "v1", 40 samples a side and the default 20 bins.
// Unknown keys are ignored, and of a repeated key the last one counts.
void runSamplingValidation(const Zo::TextCommandParameters& parameters, Zo::Status& status) {
    const std::wstring baseName = parameters.parameters() > 0 ? parameters[0] : std::wstring();
    std::int32_t resolution = 20;
    std::int32_t bins = 20;
    for (std::size_t i = 0; i < parameters.parameters(); ++i) {
        std::wstring key, value;
        splitKeyValue(parameters[i], key, value);
        if (key == L"resolution")
            resolution = parseIntParameter(value);
        else if (key == L"bins")
            bins = parseIntParameter(value);
    }
    // The name becomes a file in the validations' folder, and nowhere else.
    if (baseName.find_first_of(L"/\\") != std::wstring::npos || baseName == L".." || baseName == L".") {
        status.addError(L"The validation's name \"" + baseName + L"\" is a plain file name, without a folder.");
        return;
    }
    // Also catches the -1 of a value that could not be read, so "resolution" without a number ends
    // here instead of falling back to 20.
    if (resolution < 1 || resolution > maxSamplingResolution) {
        status.addError(L"The resolution is from 1 to " + std::to_wstring(maxSamplingResolution) + L" samples a side.");
        return;
    }
    if (bins < 1 || bins > maxSamplingBins) {
        status.addError(L"The bins are from 1 to " + std::to_wstring(maxSamplingBins) + L".");
        return;
    }
    SamplingValidator validator(L"", baseName, L"xml");
    validator.resolution = resolution;
    validator.bins = bins;
    validator.validate(status);
}

// Both files are loaded before either is checked, so the status can hold the load errors of both.
// The second file leads the comparison: the keys and values quoted in the messages are its own.
void SamplingValidator::compareFiles(void*, const std::wstring& firstPath, const std::wstring& secondPath,
                                     Zo::Status& status) {
    Zo::XMLDocument first(false), second(false);
    first.load(std::filesystem::path(firstPath), status);
    second.load(std::filesystem::path(secondPath), status);
    if (!first.isValid() || !second.isValid()) {
        status.addError(L"Unable to create xml document.");
        return;
    }
    compareNodes(second.root(), first.root(), status);
}

// Walks both trees in step, depth first, and stops at the first difference, so one comparison adds
// at most one error. A node absent from the second tree counts as equal. Below the root the child
// counts are matched first, so the tests for absent nodes matter mainly for the roots.
bool SamplingValidator::compareNodes(Zo::XMLNode second, Zo::XMLNode first, Zo::Status& status) const {
    if (!second.exists())
        return true;
    if (!first.exists()) {
        status.addError(L"Missing node:" + Zo::ToIString(second.key()));
        return false;
    }
    if (!compareAttributes(second, first, status))
        return false;
    if (second.childNodes() != first.childNodes()) {
        status.addError(L"Child node count difference");
        return false;
    }
    // Children are paired by position, so the same nodes in another order count as a difference.
    // The equal counts make each index valid on both sides.
    for (std::size_t i = 0; i < second.childNodes(); ++i)
        if (!compareNodes(second.child(i), first.child(i), status))
            return false;
    return true;
}

bool SamplingValidator::compareAttributes(Zo::XMLNode second, Zo::XMLNode first, Zo::Status& status) const {
    if (second.key() != first.key()) {
        status.addError(L"Key name difference:" + Zo::ToIString(second.key()));
        return false;
    }
    // Attributes are paired by position too, so their order in the file matters.
    const std::vector<Zo::XMLAttribute> ours = second.attributes();
    const std::vector<Zo::XMLAttribute> theirs = first.attributes();
    if (ours.size() != theirs.size()) {
        status.addError(L"Attribute length difference:" + Zo::ToIString(second.key()));
        return false;
    }
    const bool isBar = second.key() == "bar";
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::string key = ours[i].key();
        if (key != theirs[i].key()) {
            status.addError(L"Attribute key difference:" + Zo::ToIString(key));
            return false;
        }
        const std::string a = ours[i].value(), b = theirs[i].value();
        bool same = false;
        if (isBar && key == "amount") {
            // Compared as numbers, so "007" equals "7".
            long long x = 0, y = 0;
            same = toInteger(a, x) && toInteger(b, y) && x == y;
        } else if (isBar && (key == "min" || key == "max")) {
            // Bounds may differ by rounding: "0.5" and "0.5004" are 0.0004 apart and match, while
            // "0.5" and "0.502" do not.
            float x = 0, y = 0;
            // A bound that is not a number differs from every other.
            same = toFloat(a, x) && toFloat(b, y) && std::abs(double(x) - double(y)) <= 0.001;
        } else {
            // Everything else must match as text, so "1" and "1.0" differ here, even for a "min"
            // on a node that is not a bar.
            same = a == b;
        }
        if (!same) {
            status.addError(L"Attribute value difference:" + Zo::ToIString(a));
            return false;
        }
    }
    return true;
}

} // namespace ZaVF
