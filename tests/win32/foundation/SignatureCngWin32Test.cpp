// Ce que la version Windows écrit elle-même autour de CNG : le DER des signatures et
// la lecture des clés privées. Les verdicts communs aux deux plateformes sont dans
// tests/foundation/VecteursSignatureTest.cpp.
#include "foundation/Signature.h"
#include "foundation/win32/Der.h"

#include <gtest/gtest.h>

#include <string>

namespace emporteur {
namespace {

using namespace std::string_literals;

std::array<std::uint8_t, 64> Brut(std::uint8_t premierR, std::uint8_t premierS, int zerosR = 0) {
    std::array<std::uint8_t, 64> rs{};
    rs.fill(0x11);
    for (int i = 0; i < zerosR; ++i)
        rs[i] = 0;
    rs[zerosR] = premierR;
    rs[32] = premierS;
    return rs;
}

TEST(DerWin32, EntiersMinimauxCommeOpenssl) {
    const struct {
        const char* cas;
        std::array<std::uint8_t, 64> rs;
        std::size_t longueurR, longueurS; // octets de contenu de chaque INTEGER
    } cas[] = {
        {"bits hauts à zéro", Brut(0x7F, 0x01), 32, 32},
        {"bit haut de r : zéro de tête", Brut(0x80, 0x01), 33, 32},
        {"bits hauts des deux", Brut(0xFF, 0xFF), 33, 33},
        {"r de 31 octets", Brut(0x7F, 0x01, 1), 31, 32},
        {"r de 30 octets au bit haut", Brut(0x80, 0x01, 2), 31, 32},
    };
    for (const auto& c : cas) {
        const std::string d = der::SignatureEcdsa(c.rs);
        ASSERT_EQ(d.size(), 2 + 2 + c.longueurR + 2 + c.longueurS) << c.cas;
        EXPECT_EQ(d[0], '\x30') << c.cas;
        EXPECT_EQ(static_cast<std::size_t>(d[1]), d.size() - 2) << c.cas;
        der::Lecteur l(std::string_view(d).substr(2));
        std::string_view r, s;
        ASSERT_TRUE(l.Lire(0x02, r) && l.Lire(0x02, s) && l.Fini()) << c.cas;
        EXPECT_EQ(r.size(), c.longueurR) << c.cas;
        EXPECT_EQ(s.size(), c.longueurS) << c.cas;
        EXPECT_FALSE(r[0] == 0 && !(r[1] & 0x80)) << c.cas << " : zéro superflu";
    }
    std::array<std::uint8_t, 64> nul{};
    EXPECT_EQ(der::SignatureEcdsa(nul), "\x30\x06\x02\x01\x00\x02\x01\x00"s);
}

TEST(DerWin32, LecteurRefuseLesLongueursHostiles) {
    const struct {
        const char* cas;
        std::string octets;
    } cas[] = {
        {"vide", ""},
        {"étiquette seule", "\x30"s},
        {"longueur au-delà du reste", "\x30\x05\x02\x01\x00"s},
        {"longueur longue au-delà", "\x30\x82\xFF\xFF\x00"s},
        {"longueur sur 4 octets", "\x30\x84\x00\x00\x00\x01\x00"s},
        {"longueur longue indéfinie", "\x30\x80\x00\x00"s},
        {"longueur longue tronquée", "\x30\x82\x01"s},
        {"autre étiquette", "\x31\x00"s},
    };
    for (const auto& c : cas) {
        der::Lecteur l(c.octets);
        std::string_view contenu;
        EXPECT_FALSE(l.Lire(0x30, contenu)) << c.cas;
    }
    const std::string suite = "\x30\x81\x02\x05\x06\x04\x01\x07"s;
    der::Lecteur l(suite);
    std::string_view a, b;
    ASSERT_TRUE(l.Lire(0x30, a) && l.Lire(0x04, b) && l.Fini());
    EXPECT_EQ(a, "\x05\x06"s);
    EXPECT_EQ(b, "\x07"s);
}

// Des clés SEC1 faites à la main, chacune fautive d'une seule façon.
TEST(DerWin32, ClesPriveesMalFormeesRefusees) {
    const std::string d(32, '\x42'), point = "\x00\x04"s + std::string(64, '\x24');
    const std::string p256 = "\x06\x08\x2A\x86\x48\xCE\x3D\x03\x01\x07"s;
    auto sec1 = [&](const std::string& version, const std::string& apres) {
        const std::string corps = "\x02\x01"s + version + "\x04\x20"s + d + apres;
        return "\x30"s + static_cast<char>(corps.size()) + corps;
    };
    const std::string avecTout = "\xA0\x0A"s + p256 + "\xA1\x44\x03\x42"s + point;
    der::ClePriveeEc cle; // des vues : le DER doit vivre
    const std::string bonne = sec1("\x01"s, avecTout);
    ASSERT_TRUE(der::LireSec1(bonne, cle));
    EXPECT_EQ(cle.prive, d);
    EXPECT_EQ(cle.point.size(), 65u);
    EXPECT_EQ(cle.courbe, p256.substr(2));
    const struct {
        const char* cas;
        std::string octets;
    } refus[] = {
        {"version 0", sec1("\x00"s, avecTout)},
        {"BIT STRING à bits inutilisés", sec1("\x01"s, "\xA1\x44\x03\x42\x01"s + point.substr(1))},
        {"octet en trop dans la séquence", sec1("\x01"s, avecTout + "\x05\x00"s)},
        {"octet après la séquence", sec1("\x01"s, avecTout) + "\x00"s},
        {"PKCS#8 lu comme SEC1", "\x30\x03\x02\x01\x00"s},
    };
    for (const auto& c : refus) {
        der::ClePriveeEc lue;
        EXPECT_FALSE(der::LireSec1(c.octets, lue)) << c.cas;
    }
}

// Des centaines de signatures de CNG : r et s varient (bit haut, octets de tête nuls),
// chacune doit sortir canonique et se vérifier.
TEST(DerWin32, SignaturesDeCngToujoursCanoniques) {
    const std::string privee = "-----BEGIN EC PRIVATE KEY-----\n"
                               "MHcCAQEEIEGz3vKA+7tR8KOOVT7z6mQcCovBDKXIzHqCXuJlee+MoAoGCCqGSM49\n"
                               "AwEHoUQDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHiumNhN825B3Sxa6z0alvlJd28ai\n"
                               "5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
                               "-----END EC PRIVATE KEY-----\n";
    const std::string publique = "-----BEGIN PUBLIC KEY-----\n"
                                 "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHium\n"
                                 "NhN825B3Sxa6z0alvlJd28ai5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
                                 "-----END PUBLIC KEY-----\n";
    int avecZeroDeTete = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string message = "texte " + std::to_string(i);
        std::string sig, erreur;
        ASSERT_TRUE(Signer(privee, message, sig, erreur)) << erreur;
        ASSERT_TRUE(SignatureValide(publique, message, sig)) << i;
        avecZeroDeTete += sig.find("\x02\x21\x00"s) != std::string::npos;
    }
    EXPECT_GT(avecZeroDeTete, 0); // la moitié des entiers ont leur bit haut mis
}

} // namespace
} // namespace emporteur
