#include "assistant/LogiqueProxy.h"
#include "foundation/Registre.h"
#include "outils/DossierTemporaire.h"

#include <gtest/gtest.h>

namespace emporteur {
namespace {

constexpr const char* kCle = "Software\\Mervane\\Orthalis\\Emporteur";

// Textes du dialogue à l'ouverture pour une valeur de http_proxy (nullopt : absente).
TextesProxy Ouvrir(const std::optional<std::string>& proxy) {
    test::VariableTemporaire variable("http_proxy", proxy);
    return TextesInitiauxProxy();
}

TEST(ParametresProxy, LOuvertureSuitLeReglageDuSysteme) {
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
    AnnulerProxy(parametres);
    EXPECT_EQ(parametres.Serveur, "");
    EXPECT_EQ(parametres.Port, 80);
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

TEST(ParametresProxy, EnregistrerProxyRendLEchecSansRienEcrire) {
    test::EnvironnementIsole env;
    const std::string fichier = env.ConfigUtilisateur() + "/Mervane/registre.sqlite";
    test::EcrireFichier(fichier, "pas une base");
    EXPECT_NE(EnregistrerProxy("cache", 3128), ERROR_SUCCESS);
    EXPECT_EQ(test::LireFichier(fichier), "pas une base");
}

} // namespace
} // namespace emporteur
