#include "assistant/LogiqueProxy.h"
#include "foundation/Registre.h"
#include "outils/DossierTemporaire.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace emporteur {
namespace {

constexpr const char* kCle = "Software\\Mervane\\Orthalis\\Emporteur";

// Textes du dialogue à l'ouverture pour une valeur de http_proxy (nullopt : absente).
TextesProxy Ouvrir(const std::optional<std::string>& proxy) {
    test::VariableTemporaire variable("http_proxy", proxy);
    return TextesInitiauxProxy();
}

TEST(ParametresProxy, LOuvertureSuitLeReglageDuSysteme) {
#ifdef _WIN32
    GTEST_SKIP() << "sous Windows, le réglage vient du registre : MandataireWin32";
#endif
    test::EnvironnementIsole env;
    struct Cas {
        std::optional<std::string> proxy;
        const char* serveur;
        const char* port;
    };
    const Cas cas[] = {
        {"http://cache:81/", "cache", "81"},
        {"cache", "cache", ""},
        {"cache:abc", "cache", "abc"},
        {"", "", ""},
        {std::nullopt, "", "80"},
        {"http://moi:secret@cache:3128", "cache", "3128"},
        {"http=cache:80;https=autre:443", "http=cache", "80;https=autre:443"},
        {"cache:" + std::string(300, '1'), "", ""}, // trop long pour être lu
    };
    for (const Cas& c : cas) {
        const TextesProxy textes = Ouvrir(c.proxy);
        EXPECT_EQ(textes.Serveur, c.serveur) << c.proxy.value_or("(absente)");
        EXPECT_EQ(textes.Port, c.port) << c.proxy.value_or("(absente)");
    }
}

TEST(ParametresProxy, ConfirmerLitLePortEnDecimal) {
    ParametresConnexion parametres;
    ConfirmerProxy(parametres, {"cache", ""});
    EXPECT_EQ(parametres.Serveur, "cache");
    EXPECT_EQ(parametres.Port, 80);
    ConfirmerProxy(parametres, {"cache", "abc"});
    EXPECT_EQ(parametres.Port, 80);
    ConfirmerProxy(parametres, {"cache", "  81x"});
    EXPECT_EQ(parametres.Port, 81);
    ConfirmerProxy(parametres, {"cache", "-5"});
    EXPECT_EQ(parametres.Port, -5);
    ConfirmerProxy(parametres, {"cache", "80;https=autre:443"});
    EXPECT_EQ(parametres.Port, 80);
    ConfirmerProxy(parametres, {"cache", "99999999999999999999"});
    EXPECT_EQ(parametres.Port, 2147483647);
    EXPECT_EQ(LireEntierDecimal("-99999999999999999999"), -2147483647 - 1);
    EXPECT_EQ(LireEntierDecimal("+0"), 0);

    // Un serveur vide : pas de mandataire, quel que soit le port.
    ConfirmerProxy(parametres, {"", "3128"});
    EXPECT_EQ(parametres.Serveur, "");
}

TEST(ParametresProxy, AnnulerRetireLeMandataireConfirmePlusTot) {
    ParametresConnexion parametres;
    ConfirmerProxy(parametres, {"cache", "3128"});
    parametres.Utilisateur = "pierre";
    parametres.MotDePasse = "s3cret";
    AnnulerProxy(parametres);
    EXPECT_EQ(parametres.Serveur, "");
    EXPECT_EQ(parametres.Port, 80);
    EXPECT_EQ(parametres.Utilisateur, ""); // des identifiants sans leur mandataire s'en vont
    EXPECT_EQ(parametres.MotDePasse, "");
}

TEST(ParametresProxy, EnregistrerProxyEcritLesOctetsAttendus) {
    test::EnvironnementIsole env;
    ASSERT_EQ(EnregistrerProxy("cache", 3128), ERROR_SUCCESS);
    ASSERT_EQ(EnregistrerProxy("proxy.local", -1), ERROR_SUCCESS); // remplace
    CleOuverte cle;
    ASSERT_EQ(OuvrirCle(HKEY_CURRENT_USER, kCle, KEY_READ, cle), ERROR_SUCCESS);
    char octets[32] = {};
    std::uint32_t type = 0, taille = sizeof octets;
    ASSERT_EQ(cle.LireValeur("Serveur", &type, octets, &taille), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(octets, taille), std::string("proxy.local\0", 12));
    taille = sizeof octets;
    ASSERT_EQ(cle.LireValeur("Port", &type, octets, &taille), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(std::string(octets, taille), "\xFF\xFF\xFF\xFF");

    ASSERT_EQ(EnregistrerProxy("", 0), ERROR_SUCCESS);
    std::uint32_t port = 1;
    EXPECT_EQ(cle.LireDword("Port", port), ERROR_SUCCESS);
    EXPECT_EQ(port, 0u);
}

TEST(ParametresProxy, UnMandataireEcritSeDecritAvecSesIdentifiants) {
    struct Cas {
        std::string texte;
        bool valide;
        MandataireDecrit attendu;
    };
    const std::vector<Cas> cas = {
        {"cache:3128", true, {"", "", "cache", 3128}},
        {"http://pierre:s3cret@cache:3128/", true, {"pierre", "s3cret", "cache", 3128}},
        {"pierre@cache:8080", true, {"pierre", "", "cache", 8080}},
        {"dom%5Cpierre:a%40b%3Ac@cache:1", true, {"dom\\pierre", "a@b:c", "cache", 1}},
        {"p:mot@de@passe@cache:3128", true, {"p", "mot@de@passe", "cache", 3128}},
        {"p:100%@cache:3128", true, {"p", "100%", "cache", 3128}}, // % seul : gardé
        {"cache", true, {"", "", "cache", 0}},
        {"[::1]:3128", true, {"", "", "[::1]", 3128}},
        {"[::1]", true, {"", "", "[::1]", 0}},
        {"cache:", false, {}},
        {"cache:99999", false, {}},
        {"cache:80x", false, {}},
        {"pierre:s3cret@:3128", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cas) {
        MandataireDecrit d;
        EXPECT_EQ(DecrireMandataire(c.texte, d), c.valide) << c.texte;
        if (!c.valide) continue;
        EXPECT_EQ(d.Utilisateur, c.attendu.Utilisateur) << c.texte;
        EXPECT_EQ(d.MotDePasse, c.attendu.MotDePasse) << c.texte;
        EXPECT_EQ(d.Serveur, c.attendu.Serveur) << c.texte;
        EXPECT_EQ(d.Port, c.attendu.Port) << c.texte;
    }
}

TEST(ParametresProxy, LesIdentifiantsDuSystemeNeValentQuePourSonMandataire) {
#ifdef _WIN32
    GTEST_SKIP() << "sous Windows, le réglage vient du registre : MandataireWin32";
#endif
    test::EnvironnementIsole env;
    struct Cas {
        std::optional<std::string> variable;
        std::string serveur;
        std::int32_t port;
        bool donnes;
    };
    const std::vector<Cas> cas = {
        {"http://pierre:s3cret@cache:3128", "cache", 3128, true},
        {"http://pierre:s3cret@cache", "cache", 3128, true}, // port non écrit
        {"http://pierre:s3cret@cache:3128", "cache", 8080, false},
        {"http://pierre:s3cret@cache:3128", "autre", 3128, false},
        {"http://cache:3128", "cache", 3128, false},
        {std::nullopt, "cache", 3128, false},
    };
    for (const auto& c : cas) {
        test::VariableTemporaire v("http_proxy", c.variable);
        std::string utilisateur = "avant", motDePasse = "avant";
        EXPECT_EQ(IdentifiantsDuSysteme(c.serveur, c.port, utilisateur, motDePasse), c.donnes)
            << c.variable.value_or("(absente)") << " " << c.serveur << ":" << c.port;
        if (c.donnes) {
            EXPECT_EQ(utilisateur, "pierre");
            EXPECT_EQ(motDePasse, "s3cret");
        }
    }
}

TEST(ParametresProxy, LeMandataireImpliciteSeNommeSansSesIdentifiants) {
#ifdef _WIN32
    GTEST_SKIP() << "sous Windows, le réglage vient du registre : MandataireWin32";
#endif
    test::EnvironnementIsole env;
    test::VariableTemporaire h("http_proxy", "http://pierre:s3cret@cache:3128/");
    test::VariableTemporaire hs("https_proxy", std::nullopt), HS("HTTPS_PROXY", std::nullopt),
        a("all_proxy", std::nullopt), A("ALL_PROXY", "tout:1080");
    EXPECT_EQ(MandataireImplicite("http://serveur/objet"), "http://cache:3128");
    EXPECT_EQ(MandataireImplicite("https://serveur/objet"), "http://tout:1080");
    test::VariableTemporaire sans("http_proxy", std::nullopt), toutSans("ALL_PROXY", std::nullopt);
    EXPECT_EQ(MandataireImplicite("http://serveur/objet"), "");
}

TEST(ParametresProxy, EnregistrerProxyRendLEchecSansRienEcrire) {
#ifdef _WIN32
    GTEST_SKIP() << "ruche SQLite de Linux";
#endif
    test::EnvironnementIsole env;
    const std::string fichier = env.ConfigUtilisateur() + "/Mervane/registre.sqlite";
    test::EcrireFichier(fichier, "pas une base");
    EXPECT_NE(EnregistrerProxy("cache", 3128), ERROR_SUCCESS);
    EXPECT_EQ(test::LireFichier(fichier), "pas une base");
}

} // namespace
} // namespace emporteur
