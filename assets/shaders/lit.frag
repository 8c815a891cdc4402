#version 330 core
// One directional light with a shadow map, the ambient colour, an optional point light and rim
// light, and optional linear fog.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLightSpace;

uniform sampler2D uTexture;
uniform sampler2D uShadowMap;
uniform bool uHasLight;
uniform bool uHasShadow;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uRimColor;        // black when off
uniform bool uHasPoint;
uniform vec3 uPointPosition;
uniform vec3 uPointColor;      // colour times intensity
uniform float uPointRange;

out vec4 fragColor;

float lightVisibility(vec3 normal) {
    if (!uHasShadow) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(normal, -uLightDirection)), 0.0015);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += p.z - bias > texture(uShadowMap, p.xy + vec2(x, y) * texel).r ? 0.0 : 1.0;
    return lit / 9.0;
}

void main() {
    vec4 base = vColor * texture(uTexture, vUV);
    vec3 normal = normalize(vNormal);
    vec3 light = uAmbient;
    if (uHasLight) light += uLightColor * max(dot(normal, -uLightDirection), 0.0) * lightVisibility(normal);
    // Rim: only where the surface turns nearly edge-on to the eye, so flat ground keeps its shade.
    float facing = max(dot(normal, normalize(uCameraPosition - vWorld)), 0.0);
    light += uRimColor * smoothstep(0.5, 0.9, 1.0 - facing);
    if (uHasPoint) {
        vec3 toPoint = uPointPosition - vWorld;
        float reach = clamp(1.0 - length(toPoint) / uPointRange, 0.0, 1.0);
        light += uPointColor * reach * reach * max(dot(normal, normalize(toPoint)), 0.0);
    }
    vec3 color = base.rgb * light;
    if (uFog) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogStart) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
