// The sampling validation's file: every model of the active design, its state, and the histograms of its channels.
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Base/Utility.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "Platform/Kernel/Evaluation/UpdatingGridSampler.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/SelfChecks/SamplingValidator.h"

#include <array>
#include <charconv>
#include <optional>
#include <set>

namespace ZaVF {
namespace {

using Channel = orusdk::ChannelDescriptor;

/// The channels in the order their elements are written.
constexpr std::array<const char*, 10> channelNames{"density", "boundary", "color_r", "color_g", "color_b",
                                                   "color_a", "tex_u",    "tex_v",   "tex_w",   "cell_density"};

/// "%f" in every locale: fixed, six decimals.
std::string fixed(float value) {
    // The buffer takes every float: the largest has 39 digits before the point, and a sign, the
    // point and six decimals bring that to 47 characters. std::to_chars writes no terminating
    // zero, so the string is built from the two ends. 0.05f comes out as "0.050000".
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

/// The name that the object shows the user, for the objects that have one.
std::optional<std::wstring> userNameOf(const Zo::Entity* entity) {
    // The casts are tried in turn and the first match answers. An entity of none of these four
    // classes gives nullopt, and typedObjectPath then writes its type alone.
    if (const auto* model = dynamic_cast<const VolFieldModel*>(entity))
        return model->userName();
    if (const auto* body = dynamic_cast<const Zo::BREP::Body*>(entity))
        return body->userName();
    if (const auto* mesh = dynamic_cast<const ZaMesh::MREP::MeshBody*>(entity))
        return mesh->userName();
    if (const auto* component = dynamic_cast<const Za::BrevantComponent*>(entity))
        return component->userName();
    return std::nullopt;
}

// The first cast that succeeds names the entity, so a class derived from another one tested here
// has to stand before it. The strings go into the ObjectPath and BoundaryObjectPath attributes,
// colons included: a body named "B" becomes "Zo::BREP::Body::B", one colon from here and one from
// typedObjectPath. Changing a spelling changes the written paths.
const char* typeNameOf(const Zo::Entity* entity) {
    if (dynamic_cast<const Zo::Comp::ComponentInstances*>(entity))
        return "Zo::Comp::ComponentInstances";
    if (dynamic_cast<const Zo::Comp::ComponentInstance*>(entity))
        return "Zo::Comp::ComponentInstance";
    if (dynamic_cast<const Za::BrevantComponent*>(entity))
        return "Za::BrevantComponent";
    if (dynamic_cast<const VolFieldModelsRoot*>(entity))
        return "ZaVF::VolFieldModelsRootEntity";
    if (dynamic_cast<const VolFieldModel*>(entity))
        return "ZaVF::VolFieldModelEntity:";
    if (dynamic_cast<const Zo::BREP::Bodies*>(entity))
        return "Zo::BREP::Bodies";
    if (dynamic_cast<const Zo::CommonData::CommonBaseGroupEntity*>(entity))
        return "Zo::CommonData::CommonBaseGroupEntity";
    if (dynamic_cast<const Zo::BREP::Body*>(entity))
        return "Zo::BREP::Body:";
    if (dynamic_cast<const ZaMesh::MREP::IMeshBody*>(entity))
        return "ZaMesh::MREP::IMeshBody";
    return "UnknownType";
}

/// The samples of one channel on the grid, by their component; none when it cannot be sampled.
template <class Sample>
std::optional<std::vector<Sample>> sampled(const std::shared_ptr<orusdk::FieldGraph>& graph, const Channel& channel,
                                           const orusdk::BoxWithGrid& grid) {
    orusdk::UpdatingGridSampler<Sample> sampler(orusdk::IndirectFieldRef::create_from_channel(graph, channel));
    // A failed rebuild is handed on as nullopt and not as an empty vector, so that sampleModel
    // leaves the channel out of the file and does not write bars for it.
    if (!sampler.rebuild_if_needed(grid).ok())
        return std::nullopt;
    return sampler.get_samples();
}

// Picks one component out of the vector samples and keeps their order. The index is not checked:
// it must lie below the size of the sample type, 0 to 3 for the colors and 0 to 2 for the
// coordinates.
template <class Sample>
std::vector<float> component(const std::vector<Sample>& samples, int index) {
    std::vector<float> values(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        values[i] = samples[i][index];
    return values;
}

} // namespace

std::vector<Za::BrevantComponent*> collectDocumentRootComponents() {
    // Without an active asset, or without a root component in it, the result is empty and never
    // holds a null pointer. writeFile can then loop over it unchecked, and writes a document with
    // no models.
    Zo::Asset* asset = Zu::ActiveAssetUtils::getActiveAsset();
    Za::BrevantComponent* root = asset ? Zo::Comp::ComponentAssetAdapter(*asset).rootComponent() : nullptr;
    return root ? std::vector<Za::BrevantComponent*>{root} : std::vector<Za::BrevantComponent*>{};
}

// Appends to the text and does not clear it, so callers start with an empty string. A component
// "Top" that holds a body "B" in its bodies collection gives
// "Za::BrevantComponent:Top/Zo::BREP::Bodies/Zo::BREP::Body::B".
void typedObjectPath(const Zo::ObjectPath& path, std::wstring& text) {
    bool first = true;
    for (const Zo::PassiveRef<Zo::Entity>& entry : path.stack()) {
        const Zo::Entity* entity = entry.get();
        // A reference that no longer leads to an object is passed over before the separator is
        // written. The path gets shorter, but has no leading or doubled slash.
        if (!entity)
            continue;
        if (!first)
            text += L"/";
        first = false;
        text += Zo::ToIString(typeNameOf(entity));
        if (const auto name = userNameOf(entity))
            text += L":" + *name;
    }
}

// Works in three passes: find the models' roots in every component, gather their models, then
// write them all under one document. Only the save is given the status; a model or channel that
// was skipped on the way is not reported there.
void SamplingValidator::writeFile(void*, const std::wstring& fileName, Zo::Status& status) {
    Zo::XMLDocument document(false);
    Zo::XMLNode root = document.createRoot("VolumetricModelSamplingValidation");
    root.setAttribute("Version", "1");

    std::vector<VolFieldModelsRoot*> roots;
    for (Za::BrevantComponent* rootComponent : collectDocumentRootComponents()) {
        std::vector<Za::BrevantComponent*> components = rootComponent->getAllChildComponents(false);
        // The root component goes in last, so its own models follow those of its child components
        // in the file.
        components.push_back(rootComponent);
        // A component can turn up more than once in the list, for instance when it is placed
        // several times. The set lets it through once, so that its models are not written again
        // for each occurrence.
        std::set<Za::BrevantComponent*> seen;
        for (Za::BrevantComponent* component : components)
            if (seen.insert(component).second)
                if (const Zo::StrongRef<VolFieldModelsRoot> modelsRoot = VolFieldModelsRoot::get(component))
                    roots.push_back(modelsRoot.get());
    }
    // The strong references are held in this list until the document is saved. The order of the
    // components, and of the models within each root, becomes the order of the elements.
    std::vector<Zo::StrongRef<VolFieldModel>> models;
    for (VolFieldModelsRoot* modelsRoot : roots)
        for (const Zo::StrongRef<VolFieldModel>& model : modelsRoot->getAllVolFieldModels())
            models.push_back(model);
    writeModel(models, document);
    document.save(std::filesystem::path(fileName), status, false, false);
}

void SamplingValidator::writeModel(const std::vector<Zo::StrongRef<VolFieldModel>>& models, Zo::XMLDocument& document) {
    // The document must already have its root element, which writeFile creates before the call.
    Zo::XMLNode root = document.root();
    Zo::XMLNode fields = root.appendChild("VolumetricFields");
    for (const Zo::StrongRef<VolFieldModel>& model : models) {
        // A model that belongs to no component gets no element at all, unlike an invalid one,
        // which is still listed with its state.
        if (!model->component())
            continue;
        std::wstring objectPath;
        typedObjectPath(model->getModelObjectPath(), objectPath);
        // The model's own name closes the path after a slash, even when no entry of the path could
        // be written; the attribute is then just "/" and the name.
        objectPath += L"/" + model->userName();
        std::wstring boundaryPath;
        typedObjectPath(model->getBoundaryBodyObjectPath(), boundaryPath);
        Zo::XMLNode object = fields.appendChild("VolumetricObject");
        object.setAttribute("ObjectPath", Zo::toUtf8(objectPath));
        object.setAttribute("BoundaryObjectPath", Zo::toUtf8(boundaryPath));

        // isValid() returns something that is empty when the model has nothing wrong with it,
        // hence the test for emptiness.
        const bool valid = model->isValid().empty();
        Zo::XMLNode state = object.appendChild("State");
        state.setAttribute("isVisible", model->isVisible(nullptr) ? "True" : "False");
        state.setAttribute("isValid", valid ? "True" : "False");
        // Sampling needs both a valid model and a volume. Without them the object keeps its paths
        // and its State element but has no CombinedVolumetricData.
        if (valid && model->getOruVolume())
            sampleModel(*model, document, object);
    }
}

void SamplingValidator::sampleModel(const VolFieldModel& model, Zo::XMLDocument& document, Zo::XMLNode& object) {
    Zo::XMLNode combined = object.appendChild("CombinedVolumetricData");
    combined.setAttribute("name", "CombinedVolumetricData");

    const std::shared_ptr<orusdk::TexturedLatticeVolume> volume = model.getOruVolume();
    const auto graph = volume->get_graph();
    const auto cells = volume->get_cellgraph();
    // The side count is the same on all three axes, whatever the shape of the bounds: a box of 40
    // by 20 by 20 is sampled in steps twice as long in x as in y. The work grows with the cube of
    // the resolution, so doubling it costs about eight times as many samples.
    const orusdk::BoxWithGrid grid(volume->get_bounds(), {resolution, resolution, resolution});
    // The cell's shape is sampled over one unit cell, from 0 to 1 on each axis, independent of the
    // model's bounds. The grid is drawn in by half a voxel on each side, away from the cell's
    // faces.
    const orusdk::BoxWithGrid cellGrid =
        orusdk::BoxWithGrid({0, 0, 0, 1, 1, 1}, {resolution, resolution, resolution}).half_voxel_shrunk_grid();

    // The lattice's channels where it is on, else the texture's; the boundary always.
    std::optional<std::array<Channel, 3>> half;
    // When both are enabled the lattice wins. The order inside the array matters, because the code
    // below takes density from 0, the cell mapping from 1 and the cell shape from 2. With neither
    // enabled the array stays unset, and the boundary is the one channel sampled.
    if (volume->lattice_enabled())
        half = {Channel::lattice_density(), Channel::lattice_cellmapping(), Channel::lattice_cellshape()};
    else if (volume->voltex_enabled())
        half = {Channel::voltex_density(), Channel::voltex_cellmapping(), Channel::voltex_cellshape()};

    // The keys must match the entries of channelNames. A channel stored under another key would be
    // counted but never written.
    std::map<std::string, std::vector<float>> samples;
    if (half)
        if (auto density = sampled<float>(graph, (*half)[0], grid))
            samples["density"] = std::move(*density);
    if (auto boundary = sampled<float>(graph, Channel::boundary_sdf(), grid))
        samples["boundary"] = std::move(*boundary);
    if (half) {
        if (auto colors = sampled<oru::Vec4f>(graph, Channel::color(), grid)) {
            const char* names[] = {"color_r", "color_g", "color_b", "color_a"};
            for (int c = 0; c < 4; ++c)
                samples[names[c]] = component(*colors, c);
        }
        if (auto coordinates = sampled<oru::Vec3f>(graph, (*half)[1], grid)) {
            const char* names[] = {"tex_u", "tex_v", "tex_w"};
            for (int c = 0; c < 3; ++c)
                samples[names[c]] = component(*coordinates, c);
        }
        // This channel lives in the cell graph and goes with the unit cell's grid; the others are
        // read from the volume's graph on the model's grid.
        if (auto cell = sampled<float>(cells, (*half)[2], cellGrid))
            samples["cell_density"] = std::move(*cell);
    }

    std::map<std::string, ChannelStatistics> statistics;
    for (const auto& [name, values] : samples) {
        // The entry is created here with the starting min and max of ChannelStatistics, which
        // accumulateHistogram relies on.
        ChannelStatistics& channel = statistics[name];
        accumulateHistogram(channel.histogram, channel.width, channel.max, channel.min, values);
    }
    writeChannelStatistics(document, statistics, combined);
}

void SamplingValidator::accumulateHistogram(std::vector<float>& histogram, float& width, float& max, float& min,
                                            const std::vector<float>& samples) const {
    // The range is widened from the min and max passed in, which are not reset here. Since max
    // starts just above zero, a channel that is negative throughout still gets a range up to about
    // zero: samples from -3 to -1 in 20 bars give a width of 0.15, and the top six bars stay
    // empty.
    for (const float v : samples) {
        if (min > v)
            min = v;
        if (v > max)
            max = v;
    }
    // The bar count must be above zero, as it divides the range and sizes the histogram. A channel
    // with one positive value throughout has a width of 0, and all its samples land in bar 0.
    width = float(double(max - min) / bins);
    histogram.assign(std::size_t(bins), 0.0f);
    // Each sample goes to the lowest bar that takes it, and the break keeps it from being counted
    // twice. Both edges belong to a bar, so with four bars from 0 to 1 the sample 0.5 counts in
    // bar 1 (0.25 to 0.5) and not in bar 2. The tolerance keeps the maximum in the last bar when
    // the width was rounded down. The cost grows with samples times bars.
    for (const float v : samples)
        for (int i = 0; i < bins; ++i) {
            const double lo = double(i) * width + min;
            const double hi = lo + width;
            if ((v > lo || Zo::Utility::essentiallyEqual(v, lo)) && (hi > v || Zo::Utility::essentiallyEqual(v, hi))) {
                // A float counts up by one exactly as far as 2^24, which is 256 cubed, the grid at
                // maxSamplingResolution. With a larger grid a full bar could stop growing.
                histogram[std::size_t(i)] += 1.0f;
                break;
            }
        }
}

void SamplingValidator::writeChannelStatistics(Zo::XMLDocument&,
                                               const std::map<std::string, ChannelStatistics>& channels,
                                               Zo::XMLNode& parent) const {
    // Both parents are added before any channel is looked at, so they are present even when they
    // stay empty.
    Zo::XMLNode volumeGraph = parent.appendChild("VolumeGraph");
    Zo::XMLNode cellGraph = parent.appendChild("CellGraph");
    // The walk follows channelNames and not the map, whose alphabetical order would put "boundary"
    // before "density". A channel that was not sampled has no entry and gets no element.
    for (const char* name : channelNames) {
        const auto found = channels.find(name);
        if (found == channels.end())
            continue;
        const ChannelStatistics& channel = found->second;
        Zo::XMLNode element = (std::string(name) == "cell_density" ? cellGraph : volumeGraph)
                                  .appendChild(std::string("component_") + name);
        // The histogram must have been filled with the same bar count, since it is indexed without
        // a check.
        for (int i = 0; i < bins; ++i) {
            // The edges are computed again from min and width, because the histogram stores only
            // the amounts. With min 0 and width 0.25, bar 1 is written as "0.250000" to
            // "0.500000".
            const float lo = float(i) * channel.width + channel.min;
            const float hi = channel.width + lo;
            Zo::XMLNode bar = element.appendChild("bar");
            bar.setAttribute("min", fixed(lo));
            bar.setAttribute("max", fixed(hi));
            // The amount is a whole number held in a float; the cast makes it print as "3" and not
            // as "3.000000".
            bar.setAttribute("amount", std::to_string(std::size_t(channel.histogram[std::size_t(i)])));
        }
    }
}

} // namespace ZaVF
