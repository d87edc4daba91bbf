#pragma once
// Texts the CAD library shows in several places: one spelling for all.
namespace gridora {

// The caption of the library's message boxes.
inline constexpr char kProductTitle[] = "Velmora Gridora for Power Products V8i";
// The product's name, the version of this build and the edition, as the
// about box, the update check and the support mail give them.
inline constexpr char kProductName[] = "Gridora";
inline constexpr char kProductVersion[] = "5.69";
inline constexpr char kProductEdition[] = "for Power Products V8i";
// What a command says when its Excel session cannot be set up.
inline constexpr char kInitFailed[] = "Failed to initialize environment.";
// What an edit or update says when the linked workbook is gone.
inline constexpr char kCannotUpdateFormat[] = "Unable to update. Cannot find %s.\n";

}  // namespace gridora
