#include "match/OnTextLayer.h"

#include "base/Log.h"
#include "scene/MeshRenderer.h"
#include "scene/TextMesh.h"

namespace pp {

void OnTextLayer::onStart() {
    if (Order == 0) Order = kDefaultOrder;
    SceneObject& o = gameObject();
    // a 3D text draws through its TextMesh when the object has no separate mesh renderer
    if (auto* mesh = o.get<MeshRenderer>())
        mesh->sortingOrder = Order;
    else if (auto* text = o.get<TextMesh>())
        text->sortingOrder = Order;
    else
        logError("OnTextLayer on \"" + o.name() + "\" has no renderer");
}

}  // namespace pp
