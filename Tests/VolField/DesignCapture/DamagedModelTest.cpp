// A design file whose volumetric model holds a kernel state that cannot be read, made by editing a saved design: it
// opens without an alert, the model invalid and kept as the file held it, the open warning which model it is, and
// the rest of the design as it was.
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Workers/VolFieldModelToMeshWorker.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using nlohmann::json;
using testing::HasSubstr;
using Za::DcServer::eDcComputeOk;

/// Every stored kernel state of a design's document, where it can be changed.
std::vector<json*> storedStates(json& document) {
    std::vector<json*> states;
    for (json& entity : document.at("entities"))
        for (auto& [level, members] : entity.at("members").items())
            if (members.contains("ORUStateJSON"))
                states.push_back(&members.at("ORUStateJSON"));
    return states;
}

class DamagedModel : public LatticeFeature {
protected:
    // The codes read as the user reads them, as once the add-in has started.
    static void SetUpTestSuite() {
        Za::BrevantErrorInterface::registerCodeToMessageFunction("VF_", ZaVF::volFieldCodeToMessage);
    }
};

TEST_F(DamagedModel, OpensInvalidWithAWarningAndKeepsWhatTheFileHeld) {
    ASSERT_TRUE(createLattice(gyroid(view().bodyPath(), 0.4)));
    ASSERT_TRUE(createLattice(gyroid(view().meshBodyPath(), 0.3)));
    const std::string sound = modelOf(view().body)->persistedState();
    const std::wstring name = modelOf(view().body)->userName();
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("good.vfd")).isOk());
    const json document = json::parse(readDocument(path("good.vfd")));

    json state = json::parse(sound);
    const struct {
        const char* name;
        std::string damaged;
    } cases[] = {
        {"cut short", sound.substr(0, sound.size() / 2)},
        {"of another format", json{{"format", 99}, {"objects", state.at("objects")}}.dump()},
        {"without a volume", json{{"format", state.at("format")}, {"objects", json::array()}}.dump()},
    };
    for (const auto& [caseName, damaged] : cases) {
        SCOPED_TRACE(caseName);
        json altered = document;
        const std::vector<json*> states = storedStates(altered);
        ASSERT_EQ(states.size(), 2u);
        const auto found = std::ranges::find_if(states, [&](const json* held) { return *held == sound; });
        ASSERT_NE(found, states.end());
        **found = damaged;
        writeDesign(path("damaged.vfd"), altered.dump(1), byteEntriesOf(path("good.vfd")));

        const Zo::AlertRecorder alerts;
        Zo::Status status;
        const std::unique_ptr<Zo::Asset> opened = Zo::DesignFile::open(path("damaged.vfd"), status);
        ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
        EXPECT_TRUE(status.isOk());
        ASSERT_EQ(status.entries().size(), 1u) << Zo::toUtf8(status.toString());
        const Zo::Status::Entry& warning = status.entries().front();
        EXPECT_EQ(warning.code, ErrorCode::ModelStateDamaged);
        EXPECT_THAT(warning.text, HasSubstr(L"\"" + name +
                                            L"\": The design holds this Volumetric Model in a damaged "
                                            L"form that cannot be read."));

        const View parts = viewOf(*opened);
        const Zo::StrongRef<VolFieldModel> model = modelOf(parts.body);
        ASSERT_TRUE(model) << "the damaged model is in the design";
        EXPECT_EQ(model->isValid(), ErrorCode::ModelStateDamaged);
        EXPECT_THAT(Za::BrevantErrorInterface::getErrorMessage(model->isValid()), HasSubstr(L"cannot be shown"));
        const Zo::StrongRef<VolFieldModel> other = modelOf(parts.meshBody);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->isValid(), "");
        const auto& features = parts.bracket->fragment()->creationOrderFeatures().getAll();
        ASSERT_EQ(features.size(), 2u);
        for (const auto& feature : features)
            EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << "statuses as stored: opening computes nothing";

        // It cannot be meshed; the sound one still can be edited.
        const std::unique_ptr<VolFieldModelToMeshWorker> worker(VolFieldModelToMeshWorker::make());
        worker->set(model->getModelObjectPath(), 1.0, false, false, false, false, 0.02, {});
        Zo::Status meshed;
        worker->execute(false, meshed);
        EXPECT_TRUE(std::ranges::any_of(meshed.entries(), [](const Zo::Status::Entry& entry) {
            return entry.isError && entry.code == ErrorCode::VolModelToMeshNotValid;
        })) << Zo::toUtf8(meshed.toString());
        auto* otherLattice = dynamic_cast<DcVolFieldCreateLattice*>(features[1].get());
        ASSERT_TRUE(otherLattice);
        request([&] { density(*otherLattice).update(0.35); }, opened.get());
        EXPECT_EQ(otherLattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(otherLattice->statusMessage());
        EXPECT_EQ(other->isValid(), "");

        // Saved again, the design holds the damaged state as the file did.
        ASSERT_TRUE(Zo::DesignFile::save(*opened, path("again.vfd")).isOk());
        json again = json::parse(readDocument(path("again.vfd")));
        const std::vector<json*> kept = storedStates(again);
        EXPECT_EQ(std::ranges::count_if(kept, [&](const json* held) { return *held == damaged; }), 1);

        // An edit of the feature that made the model builds it again from the feature's parameters.
        auto* lattice = dynamic_cast<DcVolFieldCreateLattice*>(features[0].get());
        ASSERT_TRUE(lattice);
        request([&] { density(*lattice).update(0.45); }, opened.get());
        EXPECT_EQ(lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(lattice->statusMessage());
        ASSERT_TRUE(modelOf(parts.body));
        EXPECT_EQ(modelOf(parts.body)->isValid(), "");
        EXPECT_TRUE(alerts.alerts().empty()) << alerts.alerts().front().function;
    }
}

} // namespace
} // namespace Test
