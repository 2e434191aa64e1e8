// emporteur-cli.exe lancé pour de vrai (CreateProcessW, sorties par des tubes) : sa
// ressource de version, ses sorties octet pour octet celles de Linux (UTF-8, LF seul),
// ses arguments et ses fichiers aux noms non ASCII.
#include "foundation/CheminNatif.h"
#include "foundation/ConstantesWin32.h"
#include "foundation/InfoVersion.h"
#include "foundation/Signature.h"
#include "foundation/win32/Utf16.h"
#include "outils/DossierTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace emporteur {
namespace {

struct Resultat {
    DWORD code = 0xFFFFFFFF;
    std::string sortie, erreurs;
};

// Guillemets à la manière de CommandLineToArgvW (les barres obliques inverses avant un
// guillemet sont doublées).
std::wstring Protege(const std::wstring& a) {
    std::wstring p = L"\"";
    std::size_t barres = 0;
    for (const wchar_t c : a) {
        if (c == L'\\') {
            ++barres;
            continue;
        }
        p.append(c == L'"' ? 2 * barres + 1 : barres, L'\\');
        barres = 0;
        p += c;
    }
    p.append(2 * barres, L'\\');
    return p + L"\"";
}

void Vider(HANDLE tube, std::string& texte) {
    char tampon[4096];
    DWORD lus = 0;
    while (ReadFile(tube, tampon, sizeof tampon, &lus, nullptr) && lus > 0)
        texte.append(tampon, lus);
}

Resultat Lancer(const std::vector<std::string>& arguments) {
    const std::wstring programme = VersUtf16(EMPORTEUR_CLI);
    std::wstring ligne = Protege(programme);
    for (const auto& a : arguments)
        ligne += L" " + Protege(VersUtf16(a));
    SECURITY_ATTRIBUTES heritable{sizeof heritable, nullptr, TRUE};
    HANDLE lectures[2], ecritures[2];
    for (int i = 0; i < 2; ++i) {
        CreatePipe(&lectures[i], &ecritures[i], &heritable, 0);
        SetHandleInformation(lectures[i], HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = INVALID_HANDLE_VALUE;
    demarrage.hStdOutput = ecritures[0];
    demarrage.hStdError = ecritures[1];
    PROCESS_INFORMATION processus{};
    Resultat r;
    const BOOL lance = CreateProcessW(programme.c_str(), ligne.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &demarrage, &processus);
    CloseHandle(ecritures[0]);
    CloseHandle(ecritures[1]);
    if (lance) {
        std::thread erreurs(Vider, lectures[1], std::ref(r.erreurs));
        Vider(lectures[0], r.sortie);
        erreurs.join();
        WaitForSingleObject(processus.hProcess, INFINITE);
        GetExitCodeProcess(processus.hProcess, &r.code);
        CloseHandle(processus.hProcess);
        CloseHandle(processus.hThread);
    }
    CloseHandle(lectures[0]);
    CloseHandle(lectures[1]);
    return r;
}

bool Contient(const std::string& texte, const std::string& morceau) {
    return texte.find(morceau) != std::string::npos;
}

TEST(EmporteurCliWin32, RessourceDeVersionLueParLeLecteurDuProjet) {
    const InfoVersion info(EMPORTEUR_CLI);
    EXPECT_EQ(info.VersionFichier, "3,0,0,0");
    EXPECT_EQ(info.VersionProduit, "3,0,0,0");
    for (const auto& [nom, attendu] : {std::pair<const char*, const char*>{"ProductName", "Emporteur"},
                                       {"ProductVersion", "3.0.0.0"},
                                       {"OriginalFilename", "emporteur-cli.exe"}}) {
        const std::string chemin = EMPORTEUR_CLI;
        std::string valeur;
        EXPECT_TRUE(LireValeurVersion(&chemin, nom, valeur, 256)) << nom;
        EXPECT_EQ(valeur, attendu) << nom;
    }
    // Et le programme lui-même dit la même version, en octets de Linux (LF seul).
    const Resultat v = Lancer({"--version"});
    EXPECT_EQ(v.code, 0u);
    EXPECT_EQ(v.sortie, "emporteur-cli 3.0.0.0\nsignatures : non v\xC3\xA9rifi\xC3\xA9" "es\n");
    EXPECT_EQ(v.erreurs, "");
}

TEST(EmporteurCliWin32, AideEtErreursDUsageCommeSousLinux) {
    const Resultat aide = Lancer({"--help"});
    EXPECT_EQ(aide.code, 0u);
    EXPECT_TRUE(Contient(aide.sortie, "emporteur-cli telecharger"));
    EXPECT_FALSE(Contient(aide.sortie, "\r")) << "aucun CR ajouté dans un tube";
    const struct {
        std::vector<std::string> arguments;
        DWORD code;
        std::string attendu; // dans la sortie d'erreur
    } cas[] = {
        {{}, 2, "emporteur-cli : commande manquante.\nEssayez \xC2\xAB emporteur-cli --help \xC2\xBB.\n"},
        {{"verifier", "de-trop"}, 2, "emporteur-cli verifier --help"},
        {{"crc", "seul"}, 2, "emporteur-cli crc --help"},
        {{"d\xC3\xA9sordre"}, 2, "commande inconnue : d\xC3\xA9sordre\n"},
    };
    for (const auto& c : cas) {
        const Resultat r = Lancer(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.attendu;
        EXPECT_TRUE(Contient(r.erreurs, c.attendu)) << r.erreurs;
        EXPECT_FALSE(Contient(r.erreurs, "\r")) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
    }
}

// Le nom arrive en UTF-16 sur la ligne de commande, le fichier est ouvert en UTF-16 et
// le nom repart en UTF-8 dans les messages.
TEST(EmporteurCliWin32, CrcDUnFichierAuNomNonAscii) {
    const test::DossierTemporaire dossier;
    const std::string nom = dossier / "\xC3\x89lodie T\xC3\xA9l\xC3\xA9" "charg\xC3\xA9 \xE2\x9C\x93.bin";
    std::ofstream(CheminNatif(nom), std::ios::binary) << "0123456789";
    // CRC-32 de "0123", "4567", "89".
    const Resultat r = Lancer({"crc", nom, "4"});
    EXPECT_EQ(r.code, 0u) << r.erreurs;
    EXPECT_EQ(r.sortie, "2791742845 1292674027 155395596\n10\n");
    const std::string absent = dossier / "\xC3\xA9t\xC3\xA9.bin";
    const Resultat a = Lancer({"crc", absent, "4"});
    EXPECT_EQ(a.code, 2u);
    EXPECT_TRUE(Contient(a.erreurs, absent)) << a.erreurs;
}

std::string Lire(const std::string& chemin) {
    std::ifstream f(CheminNatif(chemin), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// signer par CNG, deux fois de suite : le texte et sa signature sont remplacés (un
// renommage sur un fichier existant), la signature se vérifie par la clé publique.
TEST(EmporteurCliWin32, SignerRemplaceTexteEtSignature) {
    const test::DossierTemporaire dossier;
    const std::string texte = dossier / "Recettes\xC3\xA9", cle = dossier / "cl\xC3\xA9.pem";
    std::ofstream(CheminNatif(cle), std::ios::binary)
        << "-----BEGIN EC PRIVATE KEY-----\n"
           "MHcCAQEEIEGz3vKA+7tR8KOOVT7z6mQcCovBDKXIzHqCXuJlee+MoAoGCCqGSM49\n"
           "AwEHoUQDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHiumNhN825B3Sxa6z0alvlJd28ai\n"
           "5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
           "-----END EC PRIVATE KEY-----\n";
    const std::string publique = "-----BEGIN PUBLIC KEY-----\n"
                                 "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHium\n"
                                 "NhN825B3Sxa6z0alvlJd28ai5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
                                 "-----END PUBLIC KEY-----\n";
    std::ofstream(CheminNatif(texte), std::ios::binary) << "2.1.0.0\ncle=\"x\"\n";
    for (const char* serie : {"12", "13"}) {
        const Resultat r =
            Lancer({"signer", "--cle-privee", cle, "--serie", serie, "--expire", "2099-12-31", texte});
        ASSERT_EQ(r.code, 0u) << r.erreurs;
        const std::string signe = Lire(texte);
        EXPECT_EQ(signe, "2.1.0.0\n# emporteur serie=" + std::string(serie) +
                             " expire=2099-12-31\ncle=\"x\"\n");
        EXPECT_TRUE(SignatureValide(publique, signe, Lire(texte + ".sig"))) << serie;
    }
    EXPECT_FALSE(std::filesystem::exists(CheminNatif(texte + ".provisoire")));
}

TEST(EmporteurCliWin32, VersionDUnExecutableDeFixture) {
    const struct {
        const char* fixture;
        DWORD code;
        const char* sortie;
    } cas[] = {
        {"produit64", 0, "6,1,0,12\n7,3,0,5\n7\n3\nOrthalis 6.1 (build 1234)\nOrthalis\n"},
        {"produit32", 0, "6,1,0,12\n7,3,0,5\n7\n3\nOrthalis 6.1 (build 1234)\nOrthalis\n"},
        {"sans_ressource64", 1, "\n\n0\n0\n\n\n"},
    };
    for (const auto& c : cas) {
        const Resultat r =
            Lancer({"version", std::string(EMPORTEUR_FIXTURES_VERSION) + "/" + c.fixture + ".exe"});
        EXPECT_EQ(r.code, c.code) << c.fixture;
        EXPECT_EQ(r.sortie, c.sortie) << c.fixture;
    }
}

} // namespace
} // namespace emporteur
