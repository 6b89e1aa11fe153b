// The one shader of every volume: a ray march through the lookup textures of `VolumeShaderSampler`, started where
// the view ray meets the drawn geometry, the boundary body's own triangles.
#include "Platform/Kernel/Display/VolumeShaderSampler.h"

namespace orusdk {

// Compiles to both stages of one program. The vertex stage passes the model position on, and the
// fragment stage marches from it along the view ray in steps of the box diagonal over `oru_steps`,
// asking `solid` for a value at each. `solid` adds the texture to the boundary distance, then
// takes the maximum with the lattice, so the lattice stays within the boundary. At a negative
// sample the march divides its step and retries from the last outside point. It then interpolates
// the crossing, colours it and writes its depth. Rays that meet nothing are discarded.
const std::shared_ptr<const std::string>& volume_shader_text() {
    static const std::shared_ptr<const std::string> text = std::make_shared<const std::string>(R"glsl(
// Set by the display for each draw.
uniform mat4 uModelViewProjection;
// The eye in the model's space.
uniform vec3 uEye;

#ifdef ORU_VERTEX
layout(location = 0) in vec3 aPosition;
out vec3 vPosition;

void main() {
    vPosition = aPosition;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
#endif

#ifdef ORU_FRAGMENT
// From the sampler.
uniform sampler3D oru_volume; // boundary distance, lattice density, texture density
uniform sampler3D oru_color;  // the colour channel
uniform sampler3D oru_cells;  // lattice cell shape, texture cell shape, over one periodic cell
uniform vec3 oru_box_min;
uniform vec3 oru_box_max;
uniform vec3 oru_grid_counts;
uniform int oru_cell_res;
uniform int oru_lattice_on;
uniform int oru_voltex_on;
uniform int oru_has_color;
uniform mat4 oru_lattice_map;
uniform mat4 oru_voltex_map;
uniform float oru_lattice_scale;
uniform vec4 oru_base_color;

// From the display's settings.
uniform int oru_steps;
uniform int oru_max_backtracks;
uniform int oru_use_sw_interp;
uniform int oru_backtrack_steps;
uniform float uLightMode;
uniform vec4 uSliceCol;
uniform vec4 uSlicePlane;
uniform vec3 uDiffuse;

in vec3 vPosition;
out vec4 fragColor;

// Trilinear interpolation of texels placed at the grid's points, for formats the hardware cannot filter.
vec4 gridLookup(sampler3D tex, vec3 counts, vec3 u) {
    vec3 cell = clamp(u, vec3(0.0), counts - 1.0);
    ivec3 i0 = ivec3(min(floor(cell), counts - 2.0));
    i0 = max(i0, ivec3(0));
    vec3 f = cell - vec3(i0);
    ivec3 top = ivec3(counts) - 1;
    vec4 c000 = texelFetch(tex, i0, 0);
    vec4 c100 = texelFetch(tex, min(i0 + ivec3(1, 0, 0), top), 0);
    vec4 c010 = texelFetch(tex, min(i0 + ivec3(0, 1, 0), top), 0);
    vec4 c110 = texelFetch(tex, min(i0 + ivec3(1, 1, 0), top), 0);
    vec4 c001 = texelFetch(tex, min(i0 + ivec3(0, 0, 1), top), 0);
    vec4 c101 = texelFetch(tex, min(i0 + ivec3(1, 0, 1), top), 0);
    vec4 c011 = texelFetch(tex, min(i0 + ivec3(0, 1, 1), top), 0);
    vec4 c111 = texelFetch(tex, min(i0 + ivec3(1, 1, 1), top), 0);
    vec4 x00 = mix(c000, c100, f.x), x10 = mix(c010, c110, f.x);
    vec4 x01 = mix(c001, c101, f.x), x11 = mix(c011, c111, f.x);
    return mix(mix(x00, x10, f.y), mix(x01, x11, f.y), f.z);
}

vec4 spaceLookup(sampler3D tex, vec3 p) {
    vec3 u = (p - oru_box_min) / max(oru_box_max - oru_box_min, vec3(1e-20)) * (oru_grid_counts - 1.0);
    if (oru_use_sw_interp != 0)
        return gridLookup(tex, oru_grid_counts, u);
    return texture(tex, (u + 0.5) / oru_grid_counts);
}

// The cell's texels sit at i / n of [0, 1) and repeat.
vec4 cellLookup(vec3 q) {
    float n = float(oru_cell_res);
    vec3 u = fract(q) * n;
    ivec3 i0 = ivec3(floor(u)) % oru_cell_res;
    ivec3 i1 = (i0 + 1) % oru_cell_res;
    vec3 f = u - floor(u);
    vec4 c000 = texelFetch(oru_cells, i0, 0);
    vec4 c100 = texelFetch(oru_cells, ivec3(i1.x, i0.y, i0.z), 0);
    vec4 c010 = texelFetch(oru_cells, ivec3(i0.x, i1.y, i0.z), 0);
    vec4 c110 = texelFetch(oru_cells, ivec3(i1.x, i1.y, i0.z), 0);
    vec4 c001 = texelFetch(oru_cells, ivec3(i0.x, i0.y, i1.z), 0);
    vec4 c101 = texelFetch(oru_cells, ivec3(i1.x, i0.y, i1.z), 0);
    vec4 c011 = texelFetch(oru_cells, ivec3(i0.x, i1.y, i1.z), 0);
    vec4 c111 = texelFetch(oru_cells, i1, 0);
    vec4 x00 = mix(c000, c100, f.x), x10 = mix(c010, c110, f.x);
    vec4 x01 = mix(c001, c101, f.x), x11 = mix(c011, c111, f.x);
    return mix(mix(x00, x10, f.y), mix(x01, x11, f.y), f.z);
}

bool insideBox(vec3 p) {
    return all(greaterThanEqual(p, oru_box_min)) && all(lessThanEqual(p, oru_box_max));
}

// The solid, negative inside, as the kernel defines it.
float solid(vec3 p) {
    if (!insideBox(p))
        return 1.0;
    vec4 space = spaceLookup(oru_volume, p);
    float surface = space.x;
    if (oru_voltex_on != 0)
        surface += space.z * cellLookup((oru_voltex_map * vec4(p, 1.0)).xyz).y;
    if (oru_lattice_on != 0) {
        float density = space.y;
        float lattice = (1.0 - density - cellLookup((oru_lattice_map * vec4(p, 1.0)).xyz).x) * oru_lattice_scale;
        if (density >= 1.0)
            lattice = -oru_lattice_scale;
        else if (density <= 0.0)
            lattice = oru_lattice_scale;
        surface = max(surface, lattice);
    }
    return surface;
}

bool cutAway(vec3 p) {
    return dot(uSlicePlane.xyz, p) + uSlicePlane.w < 0.0;
}

vec3 normalAt(vec3 p, float h) {
    vec2 e = vec2(h, 0.0);
    vec3 g = vec3(solid(p + e.xyy) - solid(p - e.xyy), solid(p + e.yxy) - solid(p - e.yxy),
                  solid(p + e.yyx) - solid(p - e.yyx));
    return length(g) > 0.0 ? normalize(g) : vec3(0.0, 0.0, 1.0);
}

vec3 surfaceColor(vec3 p) {
    if (oru_base_color.a > 0.0)
        return oru_base_color.rgb;
    if (oru_has_color != 0)
        return spaceLookup(oru_color, p).rgb;
    return vec3(0.8);
}

vec3 shade(vec3 color, vec3 normal, vec3 toEye) {
    if (uLightMode < 0.5)
        return color;
    float diffuse = abs(dot(normal, toEye));
    if (uLightMode < 1.5)
        return color * diffuse;
    vec3 halfway = normalize(toEye + normalize(toEye + vec3(0.3, 0.5, 0.2)));
    float specular = pow(max(dot(normal, halfway), 0.0), 32.0);
    return color * uDiffuse * (0.25 + 0.75 * diffuse) + vec3(0.25 * specular);
}

void main() {
    vec3 direction = normalize(vPosition - uEye);
    vec3 extent = oru_box_max - oru_box_min;
    float step = length(extent) / float(max(oru_steps, 1));
    float grid = min(min(extent.x / max(oru_grid_counts.x - 1.0, 1.0), extent.y / max(oru_grid_counts.y - 1.0, 1.0)),
                     extent.z / max(oru_grid_counts.z - 1.0, 1.0));

    // March from the drawn surface until the solid is met; where it is, step back and march again more finely.
    float t = 0.0;
    vec3 p = vPosition;
    bool wasCut = cutAway(p);
    float previous = wasCut ? 1.0 : solid(p);
    bool hit = !wasCut && previous < 0.0;
    bool onCut = false;
    int level = 0;
    int budget = oru_steps + oru_max_backtracks * oru_backtrack_steps;
    for (int i = 0; i < budget && !hit; ++i) {
        float next = t + step;
        vec3 q = vPosition + direction * next;
        if (!insideBox(q) && !insideBox(p))
            break;
        if (cutAway(q)) {
            wasCut = true;
            t = next;
            p = q;
            previous = 1.0;
            continue;
        }
        float value = solid(q);
        if (value < 0.0) {
            if (wasCut && previous == 1.0) {
                // The first point past the section plane is inside: the cut face itself.
                onCut = true;
                hit = true;
                t = next;
                break;
            }
            // Finer than a thousandth of the grid's spacing the samples tell nothing new, and the march would
            // stall on the precision of t.
            if (level < oru_max_backtracks && oru_backtrack_steps > 1 &&
                step / float(oru_backtrack_steps) > 1e-3 * grid) {
                step /= float(oru_backtrack_steps);
                ++level;
                continue;
            }
            t += step * previous / max(previous - value, 1e-20);
            hit = true;
            break;
        }
        wasCut = false;
        previous = value;
        t = next;
        p = q;
    }
    if (!hit)
        discard;

    vec3 position = vPosition + direction * t;
    vec3 color = surfaceColor(position);
    if (onCut) {
        fragColor = vec4(uSliceCol.a > 0.0 ? uSliceCol.rgb : color, 1.0);
    } else {
        vec3 normal = normalAt(position, 0.5 * grid);
        fragColor = vec4(shade(color, normal, -direction), 1.0);
    }
    vec4 clip = uModelViewProjection * vec4(position, 1.0);
    gl_FragDepth = 0.5 * (clip.z / clip.w) + 0.5;
}
#endif
)glsl");
    // The string is built on the first call, which the language makes thread safe for a local
    // static, and each later call returns the same pointer. With a diagonal of 100 and 200 steps
    // the march advances by 0.5. If 8 backtrack steps are set, the first negative sample cuts that
    // to 0.0625 without moving `t`, so the crossing stays ahead. With 0.03 before it and -0.01
    // after, the hit lies at three quarters of the last step. A `previous` of exactly 1.0 together
    // with `wasCut` marks a ray coming out of the cut half, so that value must stay in step with
    // the test for the cut face.
    return text;
}

} // namespace orusdk
