#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pp::render {

namespace {
uint8_t unit8(float v) {
    // The negated test sends NaN to 0 as well, so lround sees only values between 0 and 1.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return uint8_t(std::lround(v * 255.0f));
}
}  // namespace

Rgba8 toRgba8(float r, float g, float b, float a) { return Rgba8{unit8(r), unit8(g), unit8(b), unit8(a)}; }

void DrawList::clear() {
    hasCamera = false;
    meshes.clear();
    quads.clear();
    screenQuads.clear();
}

std::vector<MeshBatch> batchMeshes(const std::vector<MeshItem>& items, std::vector<MeshInstance>& instances) {
    // a stable sort by (transparent, backdrop, mesh, depth): opaque first, each mesh together
    auto backdrop = [](const MeshItem* it) { return !it->transparent && it->radius > kBackdropRadius; };
    std::vector<const MeshItem*> order(items.size());
    for (size_t i = 0; i < items.size(); ++i) order[i] = &items[i];
    std::stable_sort(order.begin(), order.end(), [&](const MeshItem* a, const MeshItem* b) {
        if (a->transparent != b->transparent) return !a->transparent;
        if (backdrop(a) != backdrop(b)) return !backdrop(a);
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        // Depth comes after the mesh, so near-to-far or far-to-near order holds within one mesh,
        // not between meshes.
        return a->transparent ? a->depth > b->depth : a->depth < b->depth;
    });
    std::vector<MeshBatch> batches;
    instances.clear();
    instances.reserve(items.size());
    bool lastBackdrop = false;
    for (const MeshItem* it : order) {
        bool behind = backdrop(it);
        // A mesh can be both the last small item and the first backdrop; the backdrop test then
        // starts a second batch for it.
        if (batches.empty() || batches.back().mesh != it->mesh || batches.back().transparent != it->transparent ||
            behind != lastBackdrop)
            batches.push_back(MeshBatch{it->mesh, it->transparent, uint32_t(instances.size()), 0});
        lastBackdrop = behind;
        instances.push_back(it->instance);
        ++batches.back().count;
    }
    return batches;
}

void sortQuads(std::vector<Quad>& quads) {
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.order != b.order) return a.order < b.order;
        // Farther quads come first, since blending needs what lies behind to be on the target
        // already.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
}

bool lightKind(QuadKind k) {
    return k == QuadKind::RoundBox || k == QuadKind::Circle || k == QuadKind::Glyph || k == QuadKind::Shadow ||
           k == QuadKind::Soft || k == QuadKind::Bubble;
}

namespace {
// Stretches of one shader and one depth state, as they come.
std::vector<QuadRun> plainRuns(const std::vector<Quad>& quads, bool depthTest) {
    auto over = [depthTest](const Quad& q) { return depthTest && q.pass == 0 && q.order >= kOverMeshesOrder; };
    std::vector<QuadRun> runs;
    for (size_t i = 0; i < quads.size(); ++i) {
        const bool full = !lightKind(quads[i].kind), o = over(quads[i]);
        if (runs.empty() || runs.back().full != full || runs.back().overMeshes != o)
            runs.push_back(QuadRun{i, i, full, o});
        runs.back().end = i + 1;
    }
    return runs;
}
}  // namespace

std::vector<QuadRun> quadRuns(const std::vector<Quad>& quads, bool depthTest) {
    std::vector<QuadRun> runs = plainRuns(quads, depthTest);
    auto fullBeside = [&](size_t i, size_t j) { return runs[j].full && runs[j].overMeshes == runs[i].overMeshes; };
    std::vector<bool> carried(runs.size(), false);
    for (size_t i = 0; i < runs.size(); ++i)
        carried[i] = !runs[i].full && runs[i].end - runs[i].first <= kLightQuadsCarried &&
                     ((i > 0 && fullBeside(i, i - 1)) || (i + 1 < runs.size() && fullBeside(i, i + 1)));
    std::vector<QuadRun> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        QuadRun r = runs[i];
        r.full = r.full || carried[i];
        if (!out.empty() && out.back().full == r.full && out.back().overMeshes == r.overMeshes)
            out.back().end = r.end;
        else
            out.push_back(r);
    }
    return out;
}

std::string RenderStats::json() const {
    char buf[220];
    std::snprintf(buf, sizeof buf,
                  "{\"drawCalls\":%d,\"triangles\":%ld,\"instances\":%ld,\"frameMs\":%.2f,\"drawnWidth\":%d,"
                  "\"drawnHeight\":%d,\"interfaceApart\":%s}",
                  drawCalls, triangles, instances, frameMs, drawnWidth, drawnHeight, interfaceApart ? "true" : "false");
    return buf;
}

}  // namespace pp::render
