// navro_demoinvoices: writes the files of the demo invoice NF0001 of both
// demo companies into a server folder, so that a fresh demo install can
// serve them through GET "/Fatura/Download/:chave".
//
//   navro_demoinvoices FOLDER
//
// Writes FOLDER/NFe/XML_<company>/<key>-nfe.xml (a small NF-e-like XML) and
// FOLDER/NFe/XML_<company>/PDF/<key>.pdf (a one-page PDF naming the invoice)
// for the companies 001 and 002. Existing files are left alone.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Utils/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "42240411222333000181550010000000011000000013";

std::string InvoiceXml() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
         "  <NFe>\n"
         "    <infNFe Id=\"NFe" + kKey + "\" versao=\"4.00\">\n"
         "      <ide><nNF>1</nNF><serie>1</serie><dhEmi>2024-04-20T10:00:00-03:00</dhEmi></ide>\n"
         "      <emit><CNPJ>11222333000181</CNPJ><xNome>NAVRO CONFECCOES LTDA</xNome></emit>\n"
         "      <dest><CPF>12345678901</CPF><xNome>MARIA DAS GRAÇAS BOUTIQUE</xNome></dest>\n"
         "      <total><ICMSTot><vProd>299.40</vProd><vNF>299.40</vNF></ICMSTot></total>\n"
         "    </infNFe>\n"
         "  </NFe>\n"
         "</nfeProc>\n";
}

// A one-page PDF with one line of Helvetica text; the cross-reference table
// holds the real byte offsets of its objects.
std::string InvoicePdf(const std::string& line) {
  const std::string stream = "BT /F1 12 Tf 72 760 Td (" + line + ") Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

void WriteIfMissing(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  navro::utils::WriteFileAtomically(file, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: navro_demoinvoices FOLDER\n";
    return 2;
  }
  try {
    for (const char* company : {"001", "002"}) {
      const fs::path folder = fs::path(argv[1]) / "NFe" / (std::string("XML_") + company);
      WriteIfMissing(folder / (std::string(kKey) + "-nfe.xml"), InvoiceXml());
      WriteIfMissing(folder / "PDF" / (std::string(kKey) + ".pdf"), InvoicePdf("NF-e 000000001 serie 1 - chave " + std::string(kKey)));
    }
  } catch (const std::exception& e) {
    std::cerr << "navro_demoinvoices: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
