/// Points and transforms as members: three numbers, and sixteen row by row.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/MemberTypes.h"

namespace Zo {

// Stores points and matrices by copying them into fixed-size arrays of doubles and handing those
// to the array codec, so that both types share its stored form; loading goes the opposite way.
template <>
struct MemberCodec<RkGePoint3d> {
    using Coordinates = std::array<double, 3>;

    static JSONNode save(const RkGePoint3d& value, SaveContext& context) {
        return MemberCodec<Coordinates>::save({value.x, value.y, value.z}, context);
    }
    static void load(RkGePoint3d& value, const JSONNode& stored, LoadContext& context) {
        Coordinates coordinates;
        MemberCodec<Coordinates>::load(coordinates, stored, context);
        value = {coordinates[0], coordinates[1], coordinates[2]};
    }
};

template <>
struct MemberCodec<RkGeMatrix3d> {
    using Rows = std::array<double, 16>;

    static JSONNode save(const RkGeMatrix3d& value, SaveContext& context) {
        Rows rows;
        // Position i holds row i / 4 and column i % 4: entry[1][3] is stored at 7. The loop in
        // load uses the same formula, and the two must change together, or stored matrices would
        // be read transposed or scrambled.
        for (int i = 0; i < 16; ++i)
            rows[i] = value.entry[i / 4][i % 4];
        return MemberCodec<Rows>::save(rows, context);
    }
    static void load(RkGeMatrix3d& value, const JSONNode& stored, LoadContext& context) {
        Rows rows;
        MemberCodec<Rows>::load(rows, stored, context);
        for (int i = 0; i < 16; ++i)
            value.entry[i / 4][i % 4] = rows[i];
    }
};

} // namespace Zo
