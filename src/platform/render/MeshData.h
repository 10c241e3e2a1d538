#pragma once
// A mesh as plain data, built once by content code and handed to the renderer by name.
// Each vertex names a material slot; the draw supplies the slot colours (skins swap them),
// so one mesh serves every skin and a whole crowd draws as one instanced batch.
#include <cstdint>
#include <string>
#include <vector>

namespace pp::render {

struct MeshVertex {
    float px, py, pz;  // position, object space (y up, +z forward)
    float nx, ny, nz;  // normal (flat shading: per-face normals; see MeshData)
    uint8_t slot = 0;  // material slot 0..3; colour comes from the draw's materials
    uint8_t bend = 0;  // 0..255: how much the vertex sways when the object waddles (feet 0, head 255)
    uint8_t pad[2] = {0, 0};
};

// Flat-shaded: a triangle's face (its normal and slot) is that of its first vertex, so a corner
// may share a vertex with any neighbouring triangle at the same place and sway.
struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise about their outward normals
    // A coarser mesh of the same figure (same slots, bounds and sway), drawn instead of this one
    // where it is small on the screen; empty for none.
    std::string lowDetail;
    // Local bounds, for visibility and the blob shadow's size.
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
};

}  // namespace pp::render
