/*
 * Builds test packages in two stages: libxlsxwriter writes the workbook into a temporary .xlsx
 * file, and each edit the tests queued is held as a closure over the list of package parts. Build
 * closes the workbook, reads the file back into parts, runs the edits in the order they were
 * queued and writes the parts out again. The helpers in the unnamed namespace parse a part with
 * pugixml, change it and serialise it back. They also keep the relationships, the content types
 * and the sheet's `<drawing>` element consistent when drawings, pictures or foreign parts are
 * added. Every failure throws `std::runtime_error`.
 */
#include "tests/support/xlsx_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace gridora::testing {
namespace {

constexpr time_t kFixedTime = 315532800;  // 1980-01-01, when the package's entries are dated too
constexpr char kDrawingContentType[] = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr char kDrawingRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr char kDrawingNamespaces[] =
    " xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"";
constexpr char kImageRelationship[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr std::size_t kFirstPictureId = 1000;  // above the ids of the anchors tests write
// Elements a worksheet's <drawing> must come before.
constexpr const char* kAfterDrawing[] = {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture",
                                         "oleObjects",    "controls",        "webPublishItems",
                                         "tableParts",    "extLst"};

// Every failure in the fixture goes through here, so a broken setup ends the test with an
// exception that carries the "xlsx fixture: " prefix.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("xlsx fixture: " + what); }

// Linear search by exact part name. The pointer stays valid only until the next push_back into
// `parts`.
ZipPart* FindPart(std::vector<ZipPart>& parts, const std::string& name) {
  for (ZipPart& part : parts)
    if (part.name == name) return &part;
  return nullptr;
}

// Used where a missing part means the test setup is wrong, so the caller never has to check for
// null.
ZipPart& RequirePart(std::vector<ZipPart>& parts, const std::string& name) {
  ZipPart* part = FindPart(parts, name);
  if (!part) Fail("no part " + name);
  return *part;
}

std::string Serialise(const pugi::xml_document& doc) {
  std::ostringstream out;
  // `format_raw` writes no indentation or line breaks, so an edited part differs from the written
  // one only where the edit changed it.
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

void Parse(pugi::xml_document& doc, const std::string& data, const std::string& name) {
  // `parse_declaration` keeps the XML declaration so that Serialise writes it back.
  // `parse_ws_pcdata_single` keeps whitespace-only text such as `<t> </t>`, which would otherwise
  // be dropped.
  if (!doc.load_string(data.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single))
    Fail("part " + name + " is not XML");
}

// Changes happen in the document only, and the part's bytes are replaced only after the edit
// returns. An edit that throws leaves the part unchanged.
void EditXml(std::vector<ZipPart>& parts, const std::string& name, const XlsxFixture::XmlEdit& edit) {
  ZipPart& part = RequirePart(parts, name);
  pugi::xml_document doc;
  Parse(doc, part.data, name);
  edit(doc);
  part.data = Serialise(doc);
}

// Example: "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels". A name without
// a slash makes rfind return npos, npos + 1 wraps to 0, and the result is "_rels/<name>.rels".
std::string RelsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// Appends a relationship to a part's relationships (made when missing); its id.
std::string AddRelationship(std::vector<ZipPart>& parts, const std::string& source, const std::string& type,
                            const std::string& target) {
  const std::string rels = RelsOf(source);
  if (!FindPart(parts, rels))
    parts.push_back({rels, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"});
  std::string id;
  EditXml(parts, rels, [&](pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    // The id is the child count plus one, so a file holding two relationships gives "rId3". A file
    // that was just created gives "rId1".
    id = "rId" + std::to_string(std::distance(root.children().begin(), root.children().end()) + 1);
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = target.c_str();
  });
  return id;
}

void AddOverride(std::vector<ZipPart>& parts, const std::string& part, const std::string& type) {
  EditXml(parts, "[Content_Types].xml", [&](pugi::xml_document& doc) {
    pugi::xml_node node = doc.document_element().append_child("Override");
    node.append_attribute("PartName") = ("/" + part).c_str();
    node.append_attribute("ContentType") = type.c_str();
  });
}

// The worksheet's drawing part, made and related when it has none.
std::string DrawingOf(std::vector<ZipPart>& parts, const std::string& sheet) {
  // When the sheet already relates a drawing, its file name is used. Repeated AddAnchors or
  // AddPicture calls on one sheet therefore share a single drawing part.
  if (ZipPart* rels = FindPart(parts, RelsOf(sheet))) {
    pugi::xml_document doc;
    Parse(doc, rels->data, rels->name);
    for (pugi::xml_node rel : doc.document_element().children())
      if (std::string(rel.attribute("Type").value()) == kDrawingRelationship)
        return "xl/drawings/" + std::filesystem::path(rel.attribute("Target").value()).filename().string();
  }
  std::string drawing;
  // The empty check forces the first pass. If drawing1.xml already exists, the loop settles on
  // drawing2.xml.
  for (int n = 1; drawing.empty() || FindPart(parts, drawing); ++n) drawing = "xl/drawings/drawing" + std::to_string(n) + ".xml";
  parts.push_back({drawing, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><xdr:wsDr") +
                                kDrawingNamespaces + "/>"});
  AddOverride(parts, drawing, kDrawingContentType);
  // `substr(12)` drops "xl/drawings/", and the target is relative to the worksheet's folder, e.g.
  // "../drawings/drawing2.xml".
  const std::string id = AddRelationship(parts, sheet, kDrawingRelationship, "../drawings/" + drawing.substr(12));
  EditXml(parts, sheet, [&](pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    pugi::xml_node before;
    // Finds the first child named in kAfterDrawing. The new `<drawing>` goes before it, or at the
    // end when the sheet has none of those elements.
    for (pugi::xml_node child : root.children())
      if (!before && std::find_if(std::begin(kAfterDrawing), std::end(kAfterDrawing),
                                  [&](const char* name) { return std::strcmp(name, child.name()) == 0; }) != std::end(kAfterDrawing))
        before = child;
    pugi::xml_node node = before ? root.insert_child_before("drawing", before) : root.append_child("drawing");
    node.append_attribute("r:id") = id.c_str();
  });
  return drawing;
}

void AppendAnchors(std::vector<ZipPart>& parts, const std::string& drawing, const std::string& anchors) {
  pugi::xml_document added;
  // The anchors are wrapped in a root that declares the xdr:, a:, r: and c: prefixes, so that
  // markup using them parses on its own.
  const std::string wrapped = std::string("<xdr:wsDr") + kDrawingNamespaces + ">" + anchors + "</xdr:wsDr>";
  if (!added.load_string(wrapped.c_str())) Fail("anchors are not XML");
  EditXml(parts, drawing, [&](pugi::xml_document& doc) {
    // Namespace declarations the existing drawing root lacks are copied first. The anchors are
    // then appended in their given order.
    for (pugi::xml_attribute ns : added.document_element().attributes())
      if (!doc.document_element().attribute(ns.name())) doc.document_element().append_copy(ns);
    for (pugi::xml_node anchor : added.document_element().children()) doc.document_element().append_copy(anchor);
  });
}

// An unknown extension still gets a content type, the generic binary one.
std::string ImageContentType(const std::string& extension) {
  if (extension == "png") return "image/png";
  if (extension == "jpeg" || extension == "jpg") return "image/jpeg";
  if (extension == "gif") return "image/gif";
  if (extension == "bmp") return "image/bmp";
  return "application/octet-stream";
}

void AddDefaultContentType(std::vector<ZipPart>& parts, const std::string& extension) {
  EditXml(parts, "[Content_Types].xml", [&](pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    // An extension that already has a Default is left alone. A second PNG therefore adds no
    // duplicate entry.
    if (root.find_child_by_attribute("Default", "Extension", extension.c_str())) return;
    pugi::xml_node node = root.prepend_child("Default");
    node.append_attribute("Extension") = extension.c_str();
    node.append_attribute("ContentType") = ImageContentType(extension).c_str();
  });
}

}  // namespace

// Reads the whole package on each call. A missing part and an empty part both give "".
std::string ZipPartData(const std::vector<std::uint8_t>& package, const std::string& name) {
  for (ZipPart& part : ReadZipParts(package))
    if (part.name == name) return part.data;
  return {};
}

// mkstemp reserves a unique name. The file is closed and renamed with ".xlsx", and libxlsxwriter
// then writes its workbook to that path.
XlsxFixture::XlsxFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gridora-fixture-XXXXXX").string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) Fail("no temporary file");
  close(descriptor);
  temporary_ = pattern + ".xlsx";
  std::filesystem::rename(pattern, temporary_);
  book_ = workbook_new(temporary_.c_str());
  if (!book_) Fail("libxlsxwriter cannot start a workbook");
  // Zeroed properties with only the creation time set, so even a workbook that never calls
  // SetProperties is dated the same.
  lxw_doc_properties properties{};
  properties.created = kFixedTime;
  workbook_set_properties(book_, &properties);
}

// Closes the workbook only if Build never ran. The temporary file is removed in either case.
XlsxFixture::~XlsxFixture() {
  if (book_) workbook_close(book_);
  std::filesystem::remove(temporary_);
}

lxw_worksheet* XlsxFixture::AddSheet(const std::string& name) {
  lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
  if (!sheet) Fail("cannot add the sheet " + name);
  return sheet;
}

lxw_chartsheet* XlsxFixture::AddChartsheet(const std::string& name) {
  lxw_chartsheet* sheet = workbook_add_chartsheet(book_, name.c_str());
  if (!sheet) Fail("cannot add the chart sheet " + name);
  return sheet;
}

lxw_format* XlsxFixture::AddFormat() { return workbook_add_format(book_); }

void XlsxFixture::SetProperties(lxw_doc_properties properties) {
  // Whatever creation time the caller passed is overwritten.
  properties.created = kFixedTime;
  workbook_set_properties(book_, &properties);
}

std::string XlsxFixture::SheetPart(int worksheet) { return "xl/worksheets/sheet" + std::to_string(worksheet) + ".xml"; }

void XlsxFixture::EditPart(const std::string& part, XmlEdit edit) {
  // Nothing is parsed here. The edit runs at Build time, after the edits queued before it.
  edits_.push_back([part, edit = std::move(edit)](std::vector<ZipPart>& parts) { EditXml(parts, part, edit); });
}

void XlsxFixture::SetInlineString(int worksheet, const std::string& ref, const std::string& text) {
  EditPart(SheetPart(worksheet), [ref, text](pugi::xml_document& doc) {
    // find_node searches depth-first through all of sheetData for a `c` element whose `r` equals
    // the reference.
    pugi::xml_node c = doc.document_element().child("sheetData").find_node(
        [&](pugi::xml_node node) { return std::string(node.name()) == "c" && node.attribute("r").value() == ref; });
    if (!c) Fail("no cell " + ref);
    // Removing the value, formula and old type before adding `t="inlineStr"` leaves exactly one
    // type attribute and only the `<is>` child.
    c.remove_children();
    c.remove_attribute("t");
    c.append_attribute("t") = "inlineStr";
    c.append_child("is").append_child("t").text() = text.c_str();
  });
}

void XlsxFixture::SetSheetState(const std::string& sheet, const std::string& state) {
  EditPart("xl/workbook.xml", [sheet, state](pugi::xml_document& doc) {
    pugi::xml_node node = doc.document_element().child("sheets").find_child_by_attribute("sheet", "name", sheet.c_str());
    if (!node) Fail("no sheet " + sheet);
    // Removing then appending leaves a single `state` attribute whether or not the sheet had one.
    node.remove_attribute("state");
    node.append_attribute("state") = state.c_str();
  });
}

void XlsxFixture::EditConditionRule(int worksheet, int rule, std::function<void(pugi::xml_node)> edit) {
  EditPart(SheetPart(worksheet), [rule, edit = std::move(edit)](pugi::xml_document& doc) {
    // Rules are counted across every conditionalFormatting block in file order. With blocks of two
    // and one rules, rule 2 is the first rule of the second block.
    int seen = 0;
    for (pugi::xml_node format : doc.document_element().children("conditionalFormatting"))
      for (pugi::xml_node node : format.children("cfRule"))
        if (seen++ == rule) return edit(node);
    Fail("no conditional format rule " + std::to_string(rule));
  });
}

void XlsxFixture::AddAnchors(int worksheet, const std::string& anchors) {
  edits_.push_back([worksheet, anchors](std::vector<ZipPart>& parts) {
    AppendAnchors(parts, DrawingOf(parts, SheetPart(worksheet)), anchors);
  });
}

void XlsxFixture::AddPicture(int worksheet, const std::string& name, const std::vector<std::uint8_t>& image,
                             const std::string& extension, double left, double top, double width, double height) {
  edits_.push_back([=](std::vector<ZipPart>& parts) {
    const std::string drawing = DrawingOf(parts, SheetPart(worksheet));
    std::string media;
    for (int n = 1; media.empty() || FindPart(parts, media); ++n)
      media = "xl/media/picture" + std::to_string(n) + "." + extension;
    parts.push_back({media, std::string(image.begin(), image.end())});
    AddDefaultContentType(parts, extension);
    // `substr(9)` drops "xl/media/", giving a target such as "../media/picture1.png" relative to
    // the drawing's folder.
    const std::string id = AddRelationship(parts, drawing, kImageRelationship, "../media/" + media.substr(9));
    ShapeSpec picture;
    // At least the media part is pushed for each picture, so `parts.size()` grows and each picture
    // gets a distinct id. With 12 parts the id is 1012.
    picture.id = static_cast<std::uint32_t>(kFirstPictureId + parts.size());
    picture.name = name;
    picture.picture = id;
    picture.left = left;
    picture.top = top;
    picture.width = width;
    picture.height = height;
    AppendAnchors(parts, drawing, ShapeAnchor(picture));
  });
}

void XlsxFixture::RemoveChartCaches() {
  edits_.push_back([](std::vector<ZipPart>& parts) {
    for (ZipPart& part : parts) {
      // A prefix test: only parts whose names start with "xl/charts/chart" are edited. EditXml
      // adds no parts, so the loop's iteration stays valid.
      if (part.name.rfind("xl/charts/chart", 0) != 0) continue;
      EditXml(parts, part.name, [](pugi::xml_document& doc) {
        std::vector<pugi::xml_node> caches;
        // pugixml matches names with their prefix, so only caches written as `c:numCache` or
        // `c:strCache` are found. They are collected first and removed afterwards, so the XPath
        // result is never walked while the tree changes.
        for (const pugi::xpath_node& found : doc.select_nodes("//c:numCache | //c:strCache"))
          caches.push_back(found.node());
        for (pugi::xml_node cache : caches) cache.parent().remove_child(cache);
      });
    }
  });
}

void XlsxFixture::AddForeignPart(const std::string& part, const std::string& contentType, const std::string& data) {
  edits_.push_back([part, contentType, data](std::vector<ZipPart>& parts) {
    parts.push_back({part, data});
    // An Override names the new part and its content type in "[Content_Types].xml".
    AddOverride(parts, part, contentType);
  });
}

void XlsxFixture::EditParts(std::function<void(std::vector<ZipPart>&)> edit) { edits_.push_back(std::move(edit)); }

const std::vector<std::uint8_t>& XlsxFixture::Build() {
  // Only the first call closes the workbook and runs the edits. Later calls return the cached
  // bytes, so edits queued after that have no effect.
  if (book_) {
    const lxw_error error = workbook_close(book_);
    // `book_` is cleared before the error check, so the destructor never closes the workbook a
    // second time.
    book_ = nullptr;
    if (error != LXW_NO_ERROR) Fail(std::string("libxlsxwriter: ") + lxw_strerror(error));
    std::ifstream in(temporary_, std::ios::binary);
    std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ZipPart> parts = ReadZipParts(written);
    for (const auto& edit : edits_) edit(parts);
    built_ = WriteZipParts(parts);
  }
  return built_;
}

void XlsxFixture::SaveTo(const std::string& hostPath) {
  const std::vector<std::uint8_t>& bytes = Build();
  std::ofstream out(hostPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked after the write, so failing to open the file and a short write
  // both end in Fail.
  if (!out) Fail("cannot write " + hostPath);
}

}  // namespace gridora::testing
