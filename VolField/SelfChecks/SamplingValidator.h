/// The sampling validation: every volumetric model of the active design sampled on a grid, channel by channel, and
/// each channel reduced to a histogram in an XML file; two such files compared with a tolerance on the bars. The
/// host runs it as the validation "VolumetricModelSampling", whose one parameter is the file's name.
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/Base/XMLDocument.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Testing/Validation.h"

#include <map>
#include <string>
#include <vector>

namespace Za {
class BrevantComponent;
}

namespace ZaVF {

class VolFieldModel;

/// The largest grid side and bar count that a run samples: beyond them a grid would not fit in memory.
inline constexpr int maxSamplingResolution = 256;
inline constexpr int maxSamplingBins = 1 << 20;

/// One parameter "KEY=VALUE": the key before the first "=", the value after it, each trimmed and in lower case.
void splitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value);
/// The decimal number that the text starts with; -1 for none, or for one beyond 32 bits.
std::int32_t parseIntParameter(const std::wstring& text);
/// The validation's action: parameter 0 names the file, "resolution=N" and "bins=N" set the grid and the bars.
void runSamplingValidation(const Zo::TextCommandParameters& parameters, Zo::Status& status);

/// The root components whose models the validation writes: that of the active design.
std::vector<Za::BrevantComponent*> collectDocumentRootComponents();
/// Appends the path as the validation writes it: each object's type, and its name where it has one.
void typedObjectPath(const Zo::ObjectPath& path, std::wstring& text);

class SamplingValidator final : public Zo::Test::TestValidator {
public:
    /// The samples of one channel: the bars, and the range they span.
    struct ChannelStatistics {
        std::vector<float> histogram;
        float min = 3.40282347e38f;
        /// The smallest positive normal float, not the lowest: stored references rely on it.
        float max = 1.17549435e-38f;
        float width = 0;
    };

    SamplingValidator(std::wstring name, std::wstring baseName, std::wstring extension)
        : TestValidator(std::move(name), std::move(baseName), std::move(extension)) {}

    std::int32_t resolution = 20;
    std::int32_t bins = 20;

    void writeFile(void* host, const std::wstring& fileName, Zo::Status& status) override;
    void compareFiles(void* host, const std::wstring& firstPath, const std::wstring& secondPath,
                      Zo::Status& status) override;

    void writeModel(const std::vector<Zo::StrongRef<VolFieldModel>>& models, Zo::XMLDocument& document);
    void sampleModel(const VolFieldModel& model, Zo::XMLDocument& document, Zo::XMLNode& object);
    void accumulateHistogram(std::vector<float>& histogram, float& width, float& max, float& min,
                             const std::vector<float>& samples) const;
    void writeChannelStatistics(Zo::XMLDocument& document, const std::map<std::string, ChannelStatistics>& channels,
                                Zo::XMLNode& parent) const;

    /// The second file drives the walk; the first difference is reported, and ends it.
    bool compareNodes(Zo::XMLNode second, Zo::XMLNode first, Zo::Status& status) const;
    bool compareAttributes(Zo::XMLNode second, Zo::XMLNode first, Zo::Status& status) const;
};

} // namespace ZaVF
