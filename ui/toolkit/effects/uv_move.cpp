#include "ui/toolkit/effects/uv_move.hpp"

void UVMove::Start() {
  if (!Renderer) Renderer = GetComponent<engine::Renderer>();
}

void UVMove::Update() {
  engine::Renderer* renderer = Renderer.Get();
  if (!renderer) return;
  offset_ += Speed * engine::Time::deltaTime();
  // A renderer without a shared material draws with the engine's default one, which is not
  // this component's to scroll; its own copy is.
  if (SharedMaterial) {
    if (const auto& shared = renderer->sharedMaterial()) shared->SetTextureOffset(PropertyName, offset_);
  } else {
    renderer->material()->SetTextureOffset(PropertyName, offset_);
  }
}
