#pragma once
// Texts the CAD library shows in several places: one spelling for all.
namespace gridora {

// The caption of the library's message boxes.
inline constexpr char kProductTitle[] = "Velmora Gridora for Power Products V8i";
// What a command says when its Excel session cannot be set up.
inline constexpr char kInitFailed[] = "Failed to initialize environment.";

}  // namespace gridora
