/// A file open in the host as the add-in sees it: the assets that it holds, found by their type. The document does
/// not own them: whoever opened them keeps them for as long as the document is open.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Zo {

class Asset;

class Document {
public:
    Document() = default;
    explicit Document(std::vector<Asset*> assets) : m_assets(std::move(assets)) {}

    void addAsset(Asset& asset) { m_assets.push_back(&asset); }
    /// The first asset whose type has that identifier; null when there is none.
    Asset* findAsset(std::string_view typeIdentifier) const;

private:
    std::vector<Asset*> m_assets;
};

} // namespace Zo
