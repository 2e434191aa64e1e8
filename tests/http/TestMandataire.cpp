// Le chemin par un vrai mandataire (tinyproxy) et par un vrai serveur (nginx).
#include "BancHttp.h"

#include "outils/MandataireTinyproxy.h"
#include "outils/ServeurNginx.h"

#include <optional>
#include <sstream>

namespace emporteur::test {
namespace {

using Code = CodeTransfert;

TEST_F(BancHttp, UnMandataireNommeRelaieVraimentLaDemande) {
    MandataireTinyproxy mandataire;
    auto t = Ouvrir({}, {"127.0.0.1", mandataire.Port()});
    TamponGarde tampon(5000);
    for (const std::uint32_t decalage : {0u, 70000u}) {
        const auto r = t->LirePlage(tampon.Donnees(), 5000, decalage, message);
        EXPECT_EQ(r.Code, Code::Reussi) << message;
        EXPECT_EQ(tampon.Contenu(5000), contenu.substr(decalage, 5000));
        EXPECT_NE(serveur.DerniereEntete("Via").find("tinyproxy"), std::string::npos);
    }
    EXPECT_EQ(serveur.DerniereEntete("Range"), "bytes=70000-74999");
    EXPECT_TRUE(tampon.GardesIntactes());
}

TEST_F(BancHttp, SansMandataireNommeLeReglageDuSystemeSApplique) {
    MandataireTinyproxy mandataire;
    char tampon[100];
    {
        auto t = Ouvrir();
        EXPECT_EQ(t->LirePlage(tampon, 100, 0, message).Code, Code::Reussi);
        EXPECT_EQ(serveur.DerniereEntete("Via"), "");
    }
    VariableTemporaire systeme("http_proxy",
                               "http://127.0.0.1:" + std::to_string(mandataire.Port()));
    auto t = Ouvrir();
    EXPECT_EQ(t->LirePlage(tampon, 100, 0, message).Code, Code::Reussi);
    EXPECT_NE(serveur.DerniereEntete("Via").find("tinyproxy"), std::string::npos);
}

TEST_F(BancHttp, Un407DuMandataireDemandeSesIdentifiants) {
    MandataireTinyproxy mandataire("passe", "muraille");
    const ParametresConnexion connexion{"127.0.0.1", mandataire.Port()};
    TamponGarde tampon(1000);
    {
        ui.identifiants = {{"passe", "muraille"}};
        auto t = Ouvrir({}, connexion);
        const auto r = t->LirePlage(tampon.Donnees(), 1000, 100, message);
        EXPECT_EQ(r.Code, Code::Reussi) << message;
        EXPECT_EQ(tampon.Contenu(1000), contenu.substr(100, 1000));
        const auto appels = ui.Appels("Identifiants");
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0].titre, "mandataire");
        EXPECT_EQ(appels[0].texte, "http://127.0.0.1:" + std::to_string(mandataire.Port()));
    }
    {
        const int avant = serveur.Requetes();
        ui.identifiants.clear();
        auto t = Ouvrir({}, connexion);
        const auto r = t->LirePlage(tampon.Donnees(), 1000, 100, message);
        EXPECT_EQ(r.Code, Code::Reprendre);
        EXPECT_EQ(r.Statut, 407);
        EXPECT_EQ(message, "Erreur de téléchargement : accès refusé.");
        EXPECT_EQ(serveur.Requetes(), avant);
    }
    EXPECT_TRUE(tampon.GardesIntactes());
}

TEST_F(BancHttp, DesIdentifiantsDonnesDAvanceOuvrentLeMandataireSansQuestion) {
    MandataireTinyproxy mandataire("passe", "muraille");
    const int port = mandataire.Port();
    const std::string systeme = "http://passe:muraille@127.0.0.1:" + std::to_string(port);
    struct Cas {
        const char* nom;
        ParametresConnexion connexion;
        std::optional<std::string> variable;
    };
    const std::vector<Cas> cas = {
        {"ligne de commande", {"127.0.0.1", port, "passe", "muraille"}, std::nullopt},
        {"http_proxy du mandataire nommé", {"127.0.0.1", port}, systeme},
        {"http_proxy seul", {}, systeme},
    };
    for (const auto& c : cas) {
        VariableTemporaire variable("http_proxy", c.variable);
        auto t = Ouvrir({}, c.connexion);
        TamponGarde tampon(1000);
        const auto r = t->LirePlage(tampon.Donnees(), 1000, 300, message);
        EXPECT_EQ(r.Code, Code::Reussi) << c.nom << " : " << message;
        EXPECT_EQ(tampon.Contenu(1000), contenu.substr(300, 1000)) << c.nom;
        EXPECT_NE(serveur.DerniereEntete("Via").find("tinyproxy"), std::string::npos) << c.nom;
        // Le serveur d'origine ne voit jamais les identifiants du mandataire.
        EXPECT_EQ(serveur.DerniereEntete("Proxy-Authorization"), "") << c.nom;
    }
    EXPECT_TRUE(ui.Appels("Identifiants").empty());
}

TEST_F(BancHttp, LaQuestionNommeAussiLeMandataireVenuDeLEnvironnement) {
    MandataireTinyproxy mandataire("passe", "muraille");
    const std::string adresse = "http://127.0.0.1:" + std::to_string(mandataire.Port());
    VariableTemporaire systeme("http_proxy", adresse + "/");
    auto t = Ouvrir();
    char octets[10];
    const auto r = t->LirePlage(octets, 10, 0, message);
    EXPECT_EQ(r.Code, Code::Reprendre);
    EXPECT_EQ(r.Statut, 407);
    EXPECT_EQ(message, "Erreur de téléchargement : accès refusé.");
    const auto appels = ui.Appels("Identifiants");
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].titre, "mandataire");
    EXPECT_EQ(appels[0].texte, adresse);
    // Les identifiants donnés à la question servent au mandataire de l'environnement.
    ui.identifiants = {{"passe", "muraille"}};
    EXPECT_EQ(t->LirePlage(octets, 10, 0, message).Code, Code::Reussi) << message;
    EXPECT_EQ(std::string(octets, 10), contenu.substr(0, 10));
}

TEST(TransfertNginx, PlagesServiesParUnVraiServeur) {
    EnvironnementIsole environnement;
    DossierTemporaire racine;
    const std::string contenu = Motif(300000, 7);
    EcrireFichier(racine / "dossier/objet.bin", contenu);
    ServeurNginx nginx(racine.Chemin());
    TransfertHttp t;
    std::string message;
    ASSERT_TRUE(t.Ouvrir(nginx.Hote(), "dossier", "objet.bin", {}, message));
    TamponGarde tampon(100000);
    for (const std::uint32_t decalage : {0u, 100000u, 200000u}) {
        const auto r = t.LirePlage(tampon.Donnees(), 100000, decalage, message);
        EXPECT_EQ(r.Code, Code::Reussi);
        EXPECT_EQ(r.Statut, 206);
        EXPECT_EQ(tampon.Contenu(100000), contenu.substr(decalage, 100000));
    }
    // Au-delà de la fin : nginx répond 416.
    const auto r = t.LirePlage(tampon.Donnees(), 10, 400000, message);
    EXPECT_EQ(r.Code, Code::Reprendre);
    EXPECT_EQ(message, "Erreur de téléchargement : \"Le fichier du serveur est plus court que "
                       "prévu.\" code = 213416.");
    EXPECT_TRUE(tampon.GardesIntactes());
    // Toutes les plages sur une seule connexion gardée ouverte.
    std::vector<std::string> connexions;
    std::istringstream journal(nginx.JournalAcces());
    for (std::string ligne; std::getline(journal, ligne);)
        connexions.push_back(ligne.substr(0, ligne.find(' ')));
    ASSERT_EQ(connexions.size(), 4u);
    EXPECT_EQ(std::count(connexions.begin(), connexions.end(), connexions[0]), 4);
}

} // namespace
} // namespace emporteur::test
